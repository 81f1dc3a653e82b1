/*
 * Asks statvfs for the block size of the file system under a folder; a failed call, zero, or a
 * size beyond 32 bits gives 2048.
 */
#include "platform/cluster_size.h"

#include <sys/statvfs.h>

namespace platform {

std::uint32_t cluster_size(const std::filesystem::path& folder) {
    constexpr std::uint32_t fallback = 2048;
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0 || info.f_bsize == 0 || info.f_bsize > UINT32_MAX) return fallback;
    return static_cast<std::uint32_t>(info.f_bsize);
}

}  // namespace platform
