#include "exfat_stick.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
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

void ExfatStick::pull() {
    // The driver of this stick: the process whose command line names its device and mount point.
    for (const auto& process : fs::directory_iterator("/proc")) {
        const std::string command_line = read_file(process.path() / "cmdline");
        if (command_line.find("exfat-fuse") == std::string::npos ||
            command_line.find('\0' + device_ + '\0' + mount_point_.string()) == std::string::npos)
            continue;
        const pid_t driver = std::stoi(process.path().filename().string());
        ::kill(driver, SIGKILL);
        while (::kill(driver, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ExfatStick::put_back() {
    run_quietly("umount '" + mount_point_.string() + "'");
    mounted_ = run_quietly("/usr/sbin/mount.exfat-fuse '" + device_ + "' '" + mount_point_.string() + "'");
}

std::vector<std::string> ExfatStick::entries_on_medium(const std::string& folder) const {
    // What the file system's program wrote reaches the device when the stick is flushed.
    run_quietly("sync -f '" + mount_point_.string() + "'");
    return exfat_entries(device_, folder);
}

fs::path fill_leaving(const fs::path& folder, int clusters) {
    const fs::path big = folder / "big.bin";
    struct ::statvfs medium {};
    ::statvfs(folder.c_str(), &medium);
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    // Large writes first; one that does not fit whole fails whole, so the last room takes clusters.
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{medium.f_bsize}}) {
        const std::string chunk(size, 'b');
        while (::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
    fs::resize_file(big, fs::file_size(big) - static_cast<std::uintmax_t>(clusters) * medium.f_bsize);
    return big;
}

}  // namespace testing_support
