#include "copy/target_gone.h"

#include <cerrno>
#include <filesystem>

namespace copy {

bool target_gone(const std::string& target, std::error_code error) {
    if (!error) return false;
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        const int code = error.value();
        // ECONNABORTED: a stick mounted through FUSE whose driver ended mid-write.
        if (code == ENODEV || code == EIO || code == ENOTCONN || code == ENXIO || code == ECONNABORTED)
            return true;
    }
    std::error_code ec;
    return !std::filesystem::is_directory(target, ec);
}

}  // namespace copy
