/*
 * Reads the volume's file system id with statvfs and turns its low 32 bits into fixed-width
 * hexadecimal text.
 */
#include "platform/volume_id.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace platform {

std::string volume_serial_text(const std::filesystem::path& volume) {
    struct statvfs info {};
    if (statvfs(volume.c_str(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), volume.string());
    char digits[9];
    // The mask keeps the value to at most eight digits, which fill the nine-byte buffer with its
    // terminator.
    std::snprintf(digits, sizeof digits, "%08lX", static_cast<unsigned long>(info.f_fsid & 0xFFFFFFFFul));
    return digits;
}

}  // namespace platform
