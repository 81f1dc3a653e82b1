#pragma once
// Why a file the user named cannot be read, in the console's words, so every
// command says "is a folder" for a folder and not that the file is missing.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace cli {

// "no such file", "is a folder", "permission denied", "not a regular file
// (a pipe, socket or device)", or the system's text for any other reason.
std::string file_problem_text(std::error_code error);

// Nothing when `path` opens for reading as a regular file; otherwise why not.
std::optional<std::string> unreadable_file(const std::filesystem::path& path);

}  // namespace cli
