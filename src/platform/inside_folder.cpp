/*
 * Opens each folder of a relative path in turn from a root with openat and O_NOFOLLOW, so a link
 * anywhere before the last name stops the walk. Status, removal and move then act on that opened
 * parent through the at-calls. still_wanted judges the status fstatat reads in that same parent
 * just before unlinkat or the rename.
 */
#include "platform/inside_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/folder_entries.h"

namespace platform {
namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// Owns one descriptor and closes it when replaced or destroyed; release hands it over without
// closing, and -1 means none.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// A link or a file on the way: nothing of that path lies inside the root.
std::error_code parent_error() {
    // Must run right after open_parent fails, before anything else can change errno.
    return errno == ENOTDIR || errno == ELOOP ? std::make_error_code(std::errc::no_such_file_or_directory)
                                              : last_error();
}

// The folder that holds the last name of `relative`, opened one name at a
// time from `root` without following links. -1 with errno set on failure.
int open_parent(const std::filesystem::path& root, const std::filesystem::path& relative) {
    // This is checked before anything is opened: a ".." would climb out of the root, and openat
    // ignores the folder for an absolute path.
    if (!is_plain_relative(relative)) {
        errno = EINVAL;
        return -1;
    }
    // The root itself is opened following links; only the names below it are held to O_NOFOLLOW.
    Descriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return -1;
    const std::filesystem::path parent = relative.parent_path();
    // For "a/b/c.mp3" this opens a, then b, and returns b; for a single name the loop is empty and
    // the root is returned.
    for (const std::filesystem::path& name : parent) {
        const int next =
            ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return -1;
        // reset closes the folder above, so the walk holds at most two descriptors at once.
        folder.reset(next);
    }
    return folder.release();
}

// The status of `name` in the opened folder `parent`, itself, when
// `still_wanted` takes it; why not otherwise.
std::error_code wanted_status(int parent, const std::string& name,
                              const std::function<bool(const struct ::stat&)>& still_wanted,
                              struct ::stat& status) {
    // AT_SYMLINK_NOFOLLOW judges a link at the last name as itself, never as its target.
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return last_error();
    if (!still_wanted(status)) return std::make_error_code(std::errc::operation_canceled);
    return {};
}

}  // namespace

bool is_plain_relative(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute()) return false;
    for (const std::filesystem::path& name : relative) {
        if (name.empty() || name == "." || name == "..") return false;
    }
    return true;
}

std::optional<struct ::stat> status_inside(const std::filesystem::path& root,
                                           const std::filesystem::path& relative) {
    const Descriptor parent(open_parent(root, relative));
    if (parent.get() < 0) return std::nullopt;
    struct ::stat status {};
    if (::fstatat(parent.get(), relative.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

std::error_code remove_inside(const std::filesystem::path& root, const std::filesystem::path& relative,
                              const std::function<bool(const struct ::stat&)>& still_wanted) {
    const Descriptor parent(open_parent(root, relative));
    if (parent.get() < 0) return parent_error();
    const std::string name = relative.filename().string();
    struct ::stat status {};
    if (const std::error_code error = wanted_status(parent.get(), name, still_wanted, status)) return error;
    // A folder needs AT_REMOVEDIR and goes only when empty; a link is unlinked itself.
    if (::unlinkat(parent.get(), name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return last_error();
    return {};
}

std::error_code move_inside(const std::filesystem::path& root, const std::filesystem::path& from,
                            const std::filesystem::path& to,
                            const std::function<bool(const struct ::stat&)>& still_wanted) {
    const Descriptor from_parent(open_parent(root, from));
    if (from_parent.get() < 0) return parent_error();
    const Descriptor to_parent(open_parent(root, to));
    // Unlike for `from`, a failure here keeps the system's error rather than becoming
    // no_such_file_or_directory.
    if (to_parent.get() < 0) return last_error();
    const std::string from_name = from.filename().string();
    const std::string to_name = to.filename().string();
    struct ::stat status {};
    if (const std::error_code error = wanted_status(from_parent.get(), from_name, still_wanted, status))
        return error;
    return rename_without_replacing_at(from_parent.get(), from_name.c_str(), to_parent.get(),
                                       to_name.c_str());
}

}  // namespace platform
