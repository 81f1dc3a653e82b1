#pragma once
// The number that tells this computer's system volume apart from others: the
// update service counts installations by it.

#include <filesystem>
#include <string>

namespace platform {

// The low 32 bits of the file system id of `volume` as 8 upper-case
// hexadecimal digits (leading zeros kept). Throws std::system_error with the
// system's text when the volume cannot be queried.
std::string volume_serial_text(const std::filesystem::path& volume = "/");

}  // namespace platform
