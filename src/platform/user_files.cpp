#include "platform/user_files.h"

#include <cstdlib>

#include "platform/writable_folder.h"

namespace platform {

std::filesystem::path user_files_dir() {
    // A relative XDG_CONFIG_HOME is ignored, as the desktop's own libraries do.
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    if (config_home != nullptr && std::filesystem::path(config_home).is_absolute())
        return std::filesystem::path(config_home) / "Zumaro";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    return std::filesystem::path(home) / ".config" / "Zumaro";
}

std::filesystem::path user_file_path(const std::filesystem::path& executable,
                                     const std::filesystem::path& user_dir,
                                     const std::filesystem::path& name) {
    const auto program_dir = executable.parent_path();
    if (user_dir.empty() || folder_is_writable(program_dir)) return program_dir / name;
    return user_dir / name;
}

}  // namespace platform
