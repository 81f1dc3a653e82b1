#include "program_folder.h"

#include <filesystem>
#include <system_error>

std::optional<std::string> program_folder() {
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !executable.has_parent_path()) return std::nullopt;
    return executable.parent_path().string();
}
