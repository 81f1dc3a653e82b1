#pragma once
// The entries of a folder on an exFAT medium in the order they stand there,
// read from the device itself: the order a car stereo plays them in. (The
// exFAT program behind a FUSE mount lists a folder in another order.)

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// `folder` relative to the medium's root ("" for the root); throws
// std::runtime_error when the device holds no exFAT or no such folder.
std::vector<std::string> exfat_entries(const std::filesystem::path& device, const std::string& folder = {});

}  // namespace testing_support
