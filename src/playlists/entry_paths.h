#pragma once
// How an entry written in a playlist becomes a path on this system. Playlists
// made on Windows separate folders with "\" and may hold 8-bit text in the
// Windows code page; here "/" separates, and names are bytes that are mostly,
// but not always, UTF-8. A drive-letter path ("C:\Music\a.mp3") names no file
// here and drops out like a missing one; a Linux name that holds a "\" or a
// ":" is found as it stands.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace playlists {

// Every "\" read as "/".
std::string backslashes_to_slashes(std::string_view entry);

bool is_absolute_entry(std::string_view entry);

// True when the entry names an existing file that is not a folder; a relative
// entry is taken from `folder`. Entries holding a zero byte (which the system
// would cut short) and entries longer than the system takes as a path name no
// file.
bool names_existing_file(std::string_view entry, const std::filesystem::path& folder);

// The entry's folder as the file system reports it, "/" and the entry's file
// name: "../Music/a.mp3" in /home/u/Lists gives /home/u/Music/a.mp3. A bare
// file name takes `playlist_folder` as it is. The entry uses "/" separators.
// Throws std::filesystem::filesystem_error when the folder cannot be entered.
std::string resolve_relative_entry(std::string_view entry, const std::filesystem::path& playlist_folder);

// A line of an M3U, PLS or MPC-HC playlist as the loader appends it: as it
// stands when it names an existing file, else with "\" read as "/"; kept when
// absolute and resolved against the playlist's folder otherwise; nothing when
// it names no existing file. The line's bytes are tried first, so a file whose
// name is not UTF-8 is found; when they name no file and are not UTF-8, they
// are read as Windows-1252 (what media players do with such lines) and
// converted to UTF-8.
std::optional<std::string> existing_playlist_entry(std::string_view line,
                                                   const std::filesystem::path& playlist_folder);

}  // namespace playlists
