// Which file system holds a folder, from the mount table.
#include "platform/file_system_type.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(FileSystemType, TakesTheMountWithTheLongestLeadingRunOfComponents) {
    const std::string mountinfo =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "40 27 0:40 / /media rw shared:1 - tmpfs tmpfs rw\n"
        "41 40 8:17 / /media/My\\040Stick rw shared:2 master:3 - vfat /dev/sdb1 rw\n"
        "42 40 8:33 / /media/My rw - exfat /dev/sdc1 rw\n"
        "43 41 0:50 / /media/My\\040Stick/inner rw - fuseblk /dev/sdd1 rw\n"
        "44 40 0:51 / /media/My\\040Stick rw - ntfs3 /dev/sde1 rw\n"
        "broken line without its separator\n"
        "45 27 0:52 / /srv rw";
    const struct {
        const char* path;
        const char* type;
        const char* source;
        const char* point;
    } cases[] = {
        {"/", "ext4", "/dev/vda", "/"},
        {"/home/me", "ext4", "/dev/vda", "/"},
        {"/media", "tmpfs", "tmpfs", "/media"},
        {"/media/My", "exfat", "/dev/sdc1", "/media/My"},
        // The later mount on the same point lies on top.
        {"/media/My Stick/a.mp3", "ntfs3", "/dev/sde1", "/media/My Stick"},
        {"/media/My Stick/inner/b", "fuseblk", "/dev/sdd1", "/media/My Stick/inner"},
        {"/media/My Sticker", "tmpfs", "tmpfs", "/media"},  // a prefix of the name is no ancestor
        {"/media/Mya", "tmpfs", "tmpfs", "/media"},
        {"/srv/x", "ext4", "/dev/vda", "/"},  // the line cut short before its type names no mount
    };
    for (const auto& c : cases) {
        const platform::Mount mount = platform::mount_in(mountinfo, c.path);
        EXPECT_EQ(mount.type, c.type) << c.path;
        EXPECT_EQ(mount.source, c.source) << c.path;
        EXPECT_EQ(mount.point, c.point) << c.path;
    }
    EXPECT_EQ(platform::mount_in("", "/").type, "");
}

TEST(FileSystemType, AFolderNotMadeYetHasTheTypeOfItsNearestExistingAncestor) {
    TempDir dir;
    const std::string type = platform::file_system_type(dir.path());
    EXPECT_NE(type, "");
    EXPECT_EQ(platform::file_system_type(dir / "not/made/yet"), type);
    EXPECT_EQ(platform::file_system_type("/proc"), "proc");
    EXPECT_EQ(platform::file_system_type("/proc/self"), "proc");
}

TEST(FileSystemType, StickFileSystemsAreTheWindowsOnes) {
    for (const char* type : {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk"})
        EXPECT_TRUE(platform::is_device_file_system(type)) << type;
    for (const char* type : {"ext4", "btrfs", "tmpfs", "fuse.sshfs", "nfs", "VFAT", ""})
        EXPECT_FALSE(platform::is_device_file_system(type)) << type;
}

TEST(FileSystemType, SameFileSystemComparesTheNearestExistingAncestors) {
    TempDir dir;
    EXPECT_TRUE(platform::same_file_system(dir / "x", dir.path()));
    EXPECT_TRUE(platform::same_file_system(dir / "a/b", dir / "c"));
    EXPECT_FALSE(platform::same_file_system("/proc", dir.path()));
    EXPECT_FALSE(platform::same_file_system("/proc/self", dir / "x"));
}

// Under the folders drives are mounted in, only a file system mounted there
// is a drive: a stick's mount point left behind lies on the disk above.
TEST(FileSystemType, BelowTheDriveFoldersOnlyAMountThereIsADrive) {
    const struct {
        const char* mount_point;  // of the file system holding the folder's nearest existing ancestor
        const char* folder;
        bool beyond;
    } cases[] = {
        {"/", "/media/usbstick", true},
        {"/", "/media/usbstick/Music/", true},
        {"/run", "/run/media/me/STICK/Music", true},
        {"/", "/mnt/stick", true},
        {"/media/usbstick", "/media/usbstick/Music", false},
        {"/run/media/me/STICK", "/run/media/me/STICK/Music", false},
        {"/mnt", "/mnt/Music", false},     // a disk mounted on /mnt itself
        {"/", "/mediathek/Music", false},  // other folders go by their device alone
        {"/", "/home/me/Music", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::beyond_drive_mounts(c.mount_point, c.folder), c.beyond) << c.folder;
}

TEST(FileSystemType, OwnDiskIsTheFileSystemOfTheRootOrADriveFolderWithoutADrive) {
    EXPECT_TRUE(platform::on_own_disk("/new"));
    EXPECT_FALSE(platform::on_own_disk("/proc/new"));
    EXPECT_TRUE(platform::on_own_disk("/media/trackferry-no-such-stick/Music"));
}

}  // namespace
