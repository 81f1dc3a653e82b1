#pragma once
// Which file system holds a folder: a stick formatted for Windows needs names
// that Windows can open, and a playlist can point at files on its own file
// system only.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The type as the mount table gives it ("ext4", "vfat", "exfat", "fuseblk",
// ...) of the file system holding `folder`, or of its nearest existing
// ancestor when it does not exist yet; "" when it cannot be found.
std::string file_system_type(const std::filesystem::path& folder);

// The file system holding a folder (or its nearest existing ancestor): its
// type, its source, the device for a disk ("/dev/sdb1"), and where it is
// mounted.
struct Mount {
    std::string type;
    std::string source;
    std::string point;
};
Mount mount_of(const std::filesystem::path& folder);
// The same over the text of a mountinfo table and a canonical path: the mount
// whose mount point is the longest leading run of the path's components (the
// later mount where two share a mount point).
Mount mount_in(std::string_view mountinfo, const std::filesystem::path& canonical_path);

// A stick mounted through FUSE is read by its file system program through
// the device, whose own cached pages would answer a read-back instead of the
// medium: they are dropped, where this process may open the device (root, or
// the disk group); elsewhere nothing happens.
void drop_cached_device_pages(const std::filesystem::path& folder);

// What a FUSE mount ("fuseblk") of a stick really is, read from its
// device's boot sector: "exfat" or "ntfs"; "" when the device cannot be
// read (only root and the disk group may) or holds neither.
std::string fuse_volume_format(const std::filesystem::path& folder);

// FAT, exFAT and NTFS, also mounted through FUSE ("fuseblk"): the file
// systems of sticks, which refuse names Linux allows.
bool is_device_file_system(std::string_view type);

// Whether the nearest existing ancestors of `a` and `b` lie on one file
// system; true when either cannot be asked.
bool same_file_system(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `folder` lies on this computer's own disk rather than on a drive:
// its nearest existing ancestor lies on the file system of "/", or it lies
// under /media, /run/media or /mnt and no file system is mounted there to
// hold it. A stick's mount point left behind once the stick is gone is such
// a folder, and a copy made there fills the system disk instead. True when
// neither can be asked.
bool on_own_disk(const std::filesystem::path& folder);
// The rule for the folders drives are mounted in, over the mount point of the
// file system that holds `folder` (absolute and normal): under them only a
// file system mounted at or below one of them is a drive.
bool beyond_drive_mounts(std::string_view mount_point, const std::filesystem::path& folder);

}  // namespace platform
