#pragma once
// Whole-file reads and writes of 8-bit text, the way the program's small text
// files (options, language, playlists) are handled.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

namespace platform {

// The file's first `limit` bytes (all of them by default). Throws
// std::system_error with the system's text and the path when the file cannot
// be opened or read (a folder, pipe, socket or device cannot: they are
// refused at once, never waited on).
std::string read_file(const std::filesystem::path& file, std::size_t limit = std::string().max_size(),
                      Links links = Links::Follow);

// The file's bytes, or nothing when it cannot be opened or read (with
// Links::Refuse: also when it is a link), or holds more than `limit`.
std::optional<std::string> read_whole_file(const std::filesystem::path& file, Links links = Links::Follow,
                                           std::size_t limit = std::string().max_size());

// Creates or replaces the file with these bytes, through the safe writer: the
// old file or the complete new one, never anything in between. Throws
// std::system_error with the system's text (and the path) when it cannot be
// written.
void write_whole_file(const std::filesystem::path& file, std::string_view bytes);

// Creates the file with these bytes only when no file, folder or link of that
// name exists; false when one does. Throws std::system_error like
// write_whole_file for any other failure, and then leaves no file behind.
bool write_new_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
