#pragma once
// The help file beside the program, and what is said when it is missing.

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view help_file_name = "help.html";

std::filesystem::path help_file(const std::filesystem::path& app_dir);

// "The helpfile help.html was not found", a line break, and where to write.
std::string missing_help_text();

}  // namespace app
