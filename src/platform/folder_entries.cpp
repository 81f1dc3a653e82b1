/*
 * Lists a folder's names straight from readdir, and renames with the kernel's no-replace flag.
 * Where that flag is refused, it checks for the target first and then renames plainly. It sets the
 * FAT hidden attribute through the FAT driver's ioctl. The three functions share only the
 * errno-to-error_code helper.
 */
#include "platform/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::vector<std::string> listed_entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    // A folder that cannot be opened and an empty one both give no names.
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

std::error_code rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    return rename_without_replacing_at(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

std::error_code rename_without_replacing_at(int from_folder, const char* from, int to_folder,
                                            const char* to) {
    if (::renameat2(from_folder, from, to_folder, to, RENAME_NOREPLACE) == 0) return {};
    // Only these errors mean the flag itself is refused; any other error, such as EEXIST when `to`
    // exists, is the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return last_error();
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW makes a dangling link at `to` count as existing, so it is not replaced.
    if (::fstatat(to_folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return std::make_error_code(std::errc::file_exists);
    if (::renameat(from_folder, from, to_folder, to) != 0) return last_error();
    return {};
}

void mark_hidden(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    __u32 attributes = 0;
    // On a file system without FAT's ioctl the get fails and nothing is set; a failed set is
    // ignored.
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0) {
        attributes |= ATTR_HIDDEN;
        ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes);
    }
    ::close(fd);
}

}  // namespace platform
