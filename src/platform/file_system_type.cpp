#include "platform/file_system_type.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/text_file.h"
#include "platform/text_fields.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The path itself when it exists, else its nearest existing ancestor; "" when
// not even its absolute form can be had.
fs::path nearest_existing(const fs::path& path) {
    std::error_code ec;
    fs::path existing = fs::absolute(path, ec);
    if (ec) return {};
    while (!fs::exists(existing, ec) && existing.has_relative_path()) existing = existing.parent_path();
    return existing;
}

bool is_octal_digit(char c) {
    return c >= '0' && c <= '7';
}

// The table writes space, tab, newline and backslash in a mount point as a
// backslash and three octal digits ("\040").
std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal_digit(field[i + 1]) &&
            is_octal_digit(field[i + 2]) && is_octal_digit(field[i + 3])) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Whether the mount point is the path or one of its ancestors, by whole
// components: "/media/stick" holds "/media/stick/a" but not "/media/stick2".
bool holds(std::string_view mount_point, std::string_view path) {
    if (!mount_point.starts_with('/') || !path.starts_with(mount_point)) return false;
    return mount_point == "/" || path.size() == mount_point.size() || path[mount_point.size()] == '/';
}

}  // namespace

Mount mount_in(std::string_view mountinfo, const fs::path& canonical_path) {
    // A line: id, parent id, device, root, mount point, options, any number of
    // optional fields, "-", type, source, super options.
    constexpr std::size_t mount_point_field = 4;
    constexpr std::size_t first_optional_field = 6;
    const std::string path = canonical_path.string();
    Mount mount;
    std::size_t longest = 0;
    while (!mountinfo.empty()) {
        const std::size_t end = std::min(mountinfo.find('\n'), mountinfo.size());
        const std::vector<std::string_view> fields = fields_of(mountinfo.substr(0, end), ' ');
        mountinfo.remove_prefix(std::min(end + 1, mountinfo.size()));
        if (fields.size() <= first_optional_field) continue;
        const auto separator = std::find(fields.begin() + first_optional_field, fields.end(), "-");
        if (separator == fields.end() || separator + 2 >= fields.end()) continue;
        const std::string mount_point = unescaped(fields[mount_point_field]);
        // A later mount on the same point lies over the earlier one.
        if (!holds(mount_point, path) || mount_point.size() < longest) continue;
        longest = mount_point.size();
        mount = {std::string(*(separator + 1)), unescaped(*(separator + 2)), mount_point};
    }
    return mount;
}

Mount mount_of(const fs::path& folder) {
    std::error_code ec;
    const fs::path path = fs::canonical(nearest_existing(folder), ec);
    if (ec) return {};
    const auto mountinfo = read_whole_file("/proc/self/mountinfo");
    return mountinfo ? mount_in(*mountinfo, path) : Mount{};
}

std::string file_system_type(const fs::path& folder) { return mount_of(folder).type; }

void drop_cached_device_pages(const fs::path& folder) {
    const Mount mount = mount_of(folder);
    if (mount.type != "fuseblk" || !mount.source.starts_with("/dev/")) return;
    const int device = ::open(mount.source.c_str(), O_RDONLY | O_CLOEXEC);
    if (device < 0) return;  // not ours to read: the pages stay
    ::posix_fadvise(device, 0, 0, POSIX_FADV_DONTNEED);
    ::close(device);
}

std::string fuse_volume_format(const fs::path& folder) {
    const Mount mount = mount_of(folder);
    if (mount.type != "fuseblk" || !mount.source.starts_with("/dev/")) return {};
    const int device = ::open(mount.source.c_str(), O_RDONLY | O_CLOEXEC);
    if (device < 0) return {};
    // The file system's name stands in the boot sector's eight bytes after the jump.
    char name[8] = {};
    const bool read = ::pread(device, name, sizeof name, 3) == static_cast<ssize_t>(sizeof name);
    ::close(device);
    const std::string_view found(name, sizeof name);
    if (read && found == "EXFAT   ") return "exfat";
    if (read && found == "NTFS    ") return "ntfs";
    return {};
}

bool is_device_file_system(std::string_view type) {
    constexpr std::array<std::string_view, 6> device_types = {"vfat", "msdos", "exfat",
                                                              "ntfs", "ntfs3", "fuseblk"};
    return std::find(device_types.begin(), device_types.end(), type) != device_types.end();
}

bool same_file_system(const fs::path& a, const fs::path& b) {
    struct stat a_info {};
    struct stat b_info {};
    if (stat(nearest_existing(a).c_str(), &a_info) != 0 || stat(nearest_existing(b).c_str(), &b_info) != 0)
        return true;
    return a_info.st_dev == b_info.st_dev;
}

bool beyond_drive_mounts(std::string_view mount_point, const fs::path& folder) {
    constexpr std::array<std::string_view, 3> drive_folders = {"/media", "/run/media", "/mnt"};
    std::string path = folder.string();
    if (path.size() > 1 && path.ends_with('/')) path.pop_back();
    return std::any_of(drive_folders.begin(), drive_folders.end(), [&](std::string_view drives) {
        return holds(drives, path) && !holds(drives, mount_point);
    });
}

bool on_own_disk(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    return ec || same_file_system(folder, "/") ||
           beyond_drive_mounts(mount_of(folder).point, absolute.lexically_normal());
}

}  // namespace platform
