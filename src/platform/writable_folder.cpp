/*
 * Checks that the path is a folder, then asks the system whether this user may both write into it
 * and enter it.
 */
#include "platform/writable_folder.h"

#include <unistd.h>

#include <system_error>

namespace platform {

bool folder_is_writable(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform
