// The safe writer on a real exFAT file system on a loop device, mounted
// through FUSE as most desktops mount sticks: that driver refuses the
// exclusive rename, so the check-and-rename path is what runs there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_copy.h"
#include "platform/safe_file_writer.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::CopyOutcome;
using testing_support::read_file;
using testing_support::TempDir;

// Runs a shell command with its output discarded (its own redirections still apply).
bool run_quietly(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// A 64 MiB exFAT image attached to a loop device and mounted; undone at the end.
class ExfatStick {
public:
    explicit ExfatStick(const TempDir& dir) : image_(dir / "stick.img"), mount_point_(dir / "stick") {
        if (geteuid() != 0) {
            why_not_ = "attaching a loop device needs root";
            return;
        }
        for (const char* tool : {"mkfs.exfat", "mount.exfat-fuse", "losetup"}) {
            if (testing_support::find_on_path(tool).empty() && !fs::exists(fs::path("/usr/sbin") / tool)) {
                why_not_ = std::string(tool) + " is not installed";
                return;
            }
        }
        fs::create_directory(mount_point_);
        const std::string device_file = (dir / "device").string();
        if (!run_quietly("truncate -s 64M '" + image_.string() + "' && /usr/sbin/mkfs.exfat '" + image_.string() +
                         "' && /usr/sbin/losetup -f --show '" + image_.string() + "' > '" + device_file + "'")) {
            why_not_ = "this machine gives no loop device";
            return;
        }
        device_ = read_file(device_file);
        while (!device_.empty() && device_.back() == '\n') device_.pop_back();
        if (!run_quietly("/usr/sbin/mount.exfat-fuse '" + device_ + "' '" + mount_point_.string() + "'")) {
            why_not_ = "this machine cannot mount a FUSE file system";
            return;
        }
        mounted_ = true;
    }
    ~ExfatStick() {
        if (mounted_) run_quietly("umount '" + mount_point_.string() + "'");
        // The file system's process may still hold the device for a moment after the unmount.
        for (int attempt = 0; !device_.empty() && attempt < 50; ++attempt) {
            if (run_quietly("/usr/sbin/losetup -d '" + device_ + "'")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    const std::string& why_not() const { return why_not_; }
    fs::path operator/(const std::string& name) const { return mount_point_ / name; }

private:
    fs::path image_;
    fs::path mount_point_;
    std::string device_;
    std::string why_not_;
    bool mounted_ = false;
};

TEST(ExfatStick, CopiesNeverReplaceAndLeaveNoTemporaryFiles) {
    TempDir dir;
    const ExfatStick stick(dir);
    if (!stick.why_not().empty()) GTEST_SKIP() << stick.why_not();
    const auto keep_going = [](std::int64_t, std::int64_t) { return true; };
    const std::string bytes(3 * platform::copy_chunk_size + 7, 'm');
    const fs::path source = dir.write("Music/Song.mp3", bytes);

    ASSERT_EQ(platform::copy_file_exclusive(source, stick / "Song.mp3", keep_going).outcome, CopyOutcome::Copied);
    EXPECT_EQ(read_file(stick / "Song.mp3"), bytes);
    dir.write("Music/Other.mp3", "other");
    EXPECT_EQ(platform::copy_file_exclusive(dir / "Music/Other.mp3", stick / "Song.mp3", keep_going).outcome,
              CopyOutcome::Exists);
    EXPECT_EQ(read_file(stick / "Song.mp3"), bytes);

    // A file that appears while the copy runs is not replaced either.
    platform::SafeFileWriter late(stick / "Late.mp3", platform::WriteMode::New);
    late.write("late copy");
    std::ofstream(stick / "Late.mp3") << "came first";
    EXPECT_EQ(late.commit(), std::errc::file_exists);
    EXPECT_EQ(read_file(stick / "Late.mp3"), "came first");

    platform::write_file_safely(stick / "list.m3u", "old", platform::WriteMode::Replace);
    platform::write_file_safely(stick / "list.m3u", "new", platform::WriteMode::Replace);
    EXPECT_EQ(read_file(stick / "list.m3u"), "new");

    std::ofstream(stick / ".Gone.mp3.trackferry-part") << "left by a killed copy";
    EXPECT_EQ(platform::remove_stale_temporary_files(stick / ""), 1);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(stick / "")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Late.mp3", "Song.mp3", "list.m3u"}));
}

}  // namespace
