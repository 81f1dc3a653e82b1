#pragma once
// The allocation unit of the file system that holds a folder.

#include <cstdint>
#include <filesystem>

namespace platform {

// The file system's block size for `folder`; 2048 when it cannot be queried.
std::uint32_t cluster_size(const std::filesystem::path& folder);

}  // namespace platform
