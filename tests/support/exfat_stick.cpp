#include "exfat_stick.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "exfat_directory.h"
#include "program_run.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Runs a shell command with its output discarded (its own redirections still apply).
bool run_quietly(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

ExfatStick::ExfatStick(const TempDir& dir) : image_(dir / "stick.img"), mount_point_(dir / "stick") {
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

ExfatStick::~ExfatStick() {
    if (mounted_) run_quietly("umount '" + mount_point_.string() + "'");
    // The file system's process may still hold the device for a moment after the unmount.
    for (int attempt = 0; !device_.empty() && attempt < 50; ++attempt) {
        if (run_quietly("/usr/sbin/losetup -d '" + device_ + "'")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::vector<std::string> ExfatStick::entries_on_medium(const std::string& folder) const {
    // What the file system's program wrote reaches the device when the stick is flushed.
    run_quietly("sync -f '" + mount_point_.string() + "'");
    return exfat_entries(device_, folder);
}

}  // namespace testing_support
