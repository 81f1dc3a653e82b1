#pragma once
// A 64 MiB exFAT file system on a loop device, mounted through FUSE as most
// desktops mount sticks, for the tests that must see what a real stick does.
// It needs root, the exFAT tools and a loop device; where the machine lacks
// one, why_not() says which, and the test skips with that reason.

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace testing_support {

class ExfatStick {
public:
    explicit ExfatStick(const TempDir& dir);
    ~ExfatStick();
    ExfatStick(const ExfatStick&) = delete;
    ExfatStick& operator=(const ExfatStick&) = delete;

    const std::string& why_not() const { return why_not_; }
    std::filesystem::path path() const { return mount_point_; }
    std::filesystem::path operator/(const std::string& name) const { return mount_point_ / name; }

    // The entries of `folder` (relative to the stick) in the order they stand on the medium.
    std::vector<std::string> entries_on_medium(const std::string& folder = {}) const;

    // The stick pulled: its file system's driver killed, so that every call on
    // the stick fails as on a stick that is gone ("Transport endpoint is not
    // connected"). put_back() mounts it again, as a desktop does when it is
    // plugged in again.
    void pull();
    void put_back();

private:
    std::filesystem::path image_;
    std::filesystem::path mount_point_;
    std::string device_;
    std::string why_not_;
    bool mounted_ = false;
};

// Fills the file system that holds `folder` with one file, folder/big.bin,
// until only `clusters` of its clusters are left; returns the file.
std::filesystem::path fill_leaving(const std::filesystem::path& folder, int clusters);

}  // namespace testing_support
