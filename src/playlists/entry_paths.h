#pragma once
// How an entry written in a playlist becomes a path on this system. Playlists
// made on Windows separate folders with "\" and may hold 8-bit text in the
// Windows code page; here "/" separates and names are UTF-8. A drive-letter
// path ("C:\Music\a.mp3") names no file here and drops out like a missing one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace playlists {

// Every "\" read as "/".
std::string backslashes_to_slashes(std::string_view entry);

// The line itself when it is valid UTF-8, otherwise the line read as
// Windows-1252 and converted to UTF-8 (what media players do with such lines).
std::string utf8_or_windows_1252(std::string_view line);

bool is_absolute_entry(std::string_view entry);
bool is_drive_letter_entry(std::string_view entry);

// True when the entry names an existing file that is not a folder; a relative
// entry is taken from `folder`. Drive-letter entries and entries holding a zero
// byte (which the system would cut short) name no file.
bool names_existing_file(std::string_view entry, const std::filesystem::path& folder);

// The entry's folder as the file system reports it, "/" and the entry's file
// name: "../Music/a.mp3" in /home/u/Lists gives /home/u/Music/a.mp3. A bare
// file name takes `playlist_folder` as it is. The entry uses "/" separators.
// Throws std::filesystem::filesystem_error when the folder cannot be entered.
std::string resolve_relative_entry(std::string_view entry, const std::filesystem::path& playlist_folder);

// A line of an M3U, PLS or MPC-HC playlist as the loader appends it: converted
// to UTF-8 if need be, "\" read as "/", kept when absolute and resolved against
// the playlist's folder otherwise; nothing when it names no existing file.
std::optional<std::string> existing_playlist_entry(std::string_view line,
                                                   const std::filesystem::path& playlist_folder);

}  // namespace playlists
