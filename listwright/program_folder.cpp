/*
 * Finds the program's folder through the /proc/self/exe link and chooses where the playlist goes.
 */
#include "program_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

std::optional<std::string> program_folder() {
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !executable.has_parent_path()) return std::nullopt;
    return executable.parent_path().string();
}

std::string playlist_folder(const std::string& program_folder, const std::string& current_folder) {
    // Creating a file needs both write and search permission on the folder; without them the
    // current folder is used.
    return ::access(program_folder.c_str(), W_OK | X_OK) == 0 ? program_folder : current_folder;
}
