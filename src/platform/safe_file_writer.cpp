#include "platform/safe_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>

#include "platform/folder_entries.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view temporary_suffix = ".trackferry-part";
// Longest file name the common file systems take, in bytes.
constexpr std::size_t longest_name = 255;

std::error_code last_error() { return {errno, std::generic_category()}; }

// Takes the lock that marks a temporary file as being written; false when
// another writer holds it.
bool lock_exclusively(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Removes the temporary file `name` in the folder `folder_fd` when no writer
// holds it. Opening it must not block or follow anything: it could be anything
// by now.
bool remove_if_stale(int folder_fd, const char* name) {
    const int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat status {};
    const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && lock_exclusively(fd);
    const bool removed = stale && ::unlinkat(folder_fd, name, 0) == 0;
    ::close(fd);
    return removed;
}

// The file a Replace writes: the target of a link, so that a linked options
// file or playlist keeps its link.
fs::path replaced_file(const fs::path& destination) {
    std::error_code ec;
    if (!fs::is_symlink(destination, ec)) return destination;
    const fs::path target = fs::weakly_canonical(destination, ec);
    return ec ? destination : target;
}

// How many writers of one file name a shared temporary folder takes at once.
constexpr int max_shared_names = 64;

// Creates the temporary file; a file of this name that no writer holds is a
// leftover, whose place it takes. -1 with errno set (EEXIST: a writer holds it).
int open_temporary(const fs::path& temporary, mode_t permissions) {
    const auto create = [&] {
        return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
    };
    const int fd = create();
    if (fd >= 0 || errno != EEXIST) return fd;
    if (remove_if_stale(AT_FDCWD, temporary.c_str())) return create();
    errno = EEXIST;
    return -1;
}

void flush_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

fs::path temporary_name_for(const fs::path& destination, const fs::path& folder, int n) {
    std::string name = destination.filename().string();
    const std::string number = n > 1 ? "~" + std::to_string(n) : std::string();
    const std::size_t room = longest_name - 1 - temporary_suffix.size() - number.size();
    if (name.size() > room) name.resize(room);
    return (folder.empty() ? destination.parent_path() : folder) /
           ("." + name + number + std::string(temporary_suffix));
}

bool is_temporary_name(std::string_view file_name) {
    return file_name.size() > temporary_suffix.size() + 1 && file_name.starts_with('.') &&
           file_name.ends_with(temporary_suffix);
}

int remove_stale_temporary_files(const fs::path& folder) {
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (is_temporary_name(entry->d_name) && remove_if_stale(::dirfd(dir.get()), entry->d_name)) ++removed;
    }
    return removed;
}

SafeFileWriter::SafeFileWriter(fs::path destination, WriteMode mode, mode_t permissions,
                               const fs::path& temporary_folder)
    : destination_(mode != WriteMode::New ? replaced_file(destination) : std::move(destination)),
      mode_(mode) {
    struct stat existing {};
    if (mode_ != WriteMode::New && ::stat(destination_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        permissions = existing.st_mode & 07777;
    // Beside the destination a name held by another writer means that file is
    // being written already; in a shared folder it is only a song of the same name.
    const int most_names = temporary_folder.empty() ? 1 : max_shared_names;
    for (int n = 1; fd_ < 0; ++n) {
        temporary_ = temporary_name_for(destination_, temporary_folder, n);
        fd_ = open_temporary(temporary_, permissions);
        if (fd_ < 0 && (errno != EEXIST || n == most_names)) {
            // Another writer's file (or a name we may not touch) is never removed.
            error_ = errno == EEXIST ? std::make_error_code(std::errc::device_or_resource_busy)
                                     : std::error_code(errno, std::generic_category());
            temporary_.clear();
            return;
        }
    }
    lock_exclusively(fd_);
    // open(2) applies the umask; a replaced file keeps its own permissions.
    if (mode_ != WriteMode::New && existing.st_mode != 0) ::fchmod(fd_, permissions);
}

SafeFileWriter::~SafeFileWriter() { remove_temporary(); }

void SafeFileWriter::remove_temporary() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool SafeFileWriter::write(std::string_view bytes) {
    while (ok() && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? last_error() : std::make_error_code(std::errc::io_error));
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ok();
}

void SafeFileWriter::fail(std::error_code error) {
    if (ok()) error_ = error;
    remove_temporary();
}

std::error_code SafeFileWriter::commit() {
    if (!ok()) return error_;
    // A file that replaces one must be whole on the medium before it takes
    // the name; a durable one is on the medium with its name once this returns.
    struct stat existing {};
    const bool flushed = mode_ == WriteMode::Durable ||
                         (mode_ == WriteMode::Replace && ::stat(destination_.c_str(), &existing) == 0);
    if (flushed && ::fsync(fd_) != 0) {
        fail(last_error());
        return error_;
    }
    // Closing reports what some file systems only find out at the end.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail(last_error());
        return error_;
    }
    if (modification_time_) {
        // Both times given: the exFAT program through FUSE ignores a call that
        // leaves one of them as it is.
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const struct timespec times[2] = {now, *modification_time_};
        if (::utimensat(AT_FDCWD, temporary_.c_str(), times, 0) != 0) {
            fail(last_error());
            return error_;
        }
    }
    std::error_code renamed;
    if (mode_ != WriteMode::New) {
        if (::rename(temporary_.c_str(), destination_.c_str()) != 0) renamed = last_error();
    } else {
        renamed = rename_without_replacing(temporary_, destination_);
    }
    if (renamed) {
        fail(renamed);
        return error_;
    }
    committed_ = true;
    if (flushed) flush_folder(destination_.parent_path().empty() ? fs::path(".") : destination_.parent_path());
    return {};
}

void write_file_safely(const fs::path& file, std::string_view bytes, WriteMode mode,
                       const fs::path& temporary_folder) {
    SafeFileWriter writer(file, mode, 0666, temporary_folder);
    writer.write(bytes);
    if (const std::error_code error = writer.commit()) throw std::system_error(error, file.string());
}

}  // namespace platform
