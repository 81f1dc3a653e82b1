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

private:
    std::filesystem::path image_;
    std::filesystem::path mount_point_;
    std::string device_;
    std::string why_not_;
    bool mounted_ = false;
};

}  // namespace testing_support
