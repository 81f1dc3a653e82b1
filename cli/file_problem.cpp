#include "file_problem.h"

#include "platform/regular_file.h"

namespace cli {

std::string file_problem_text(std::error_code error) {
    if (error == std::errc::no_such_file_or_directory) return "no such file";
    if (error == std::errc::is_a_directory) return "is a folder";
    if (error == std::errc::permission_denied) return "permission denied";
    return error.message();
}

std::optional<std::string> unreadable_file(const std::filesystem::path& path) {
    // Opened, not only looked at: a file without read permission is named as such.
    const platform::RegularFile file(path);
    if (file.ok()) return std::nullopt;
    return file_problem_text(file.error());
}

}  // namespace cli
