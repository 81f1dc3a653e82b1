#include "platform/user_files.h"

#include <cstdlib>

#include "platform/writable_folder.h"

namespace platform {

namespace {

// `variable` when it holds an absolute path (a relative one is ignored, as the
// desktop's own libraries do), else `fallback` in the home folder.
std::filesystem::path xdg_folder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && std::filesystem::path(value).is_absolute()) return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    return std::filesystem::path(home) / fallback;
}

}  // namespace

std::filesystem::path user_files_dir() {
    const std::filesystem::path config = xdg_folder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config / "Zumaro";
}

std::filesystem::path user_cache_dir() {
    const std::filesystem::path cache = xdg_folder("XDG_CACHE_HOME", ".cache");
    return cache.empty() ? cache : cache / "zumarotrackferry";
}

std::filesystem::path user_file_path(const std::filesystem::path& executable,
                                     const std::filesystem::path& user_dir,
                                     const std::filesystem::path& name) {
    const auto program_dir = executable.parent_path();
    if (user_dir.empty() || folder_is_writable(program_dir)) return program_dir / name;
    return user_dir / name;
}

}  // namespace platform
