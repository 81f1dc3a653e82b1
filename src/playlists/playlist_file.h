#pragma once
// Reading a playlist's bytes. A playlist that cannot be opened is an error the
// loading command reports; the readers never see a half-read file.

#include <filesystem>
#include <string>

namespace playlists {

// All bytes of the playlist. Throws std::system_error with the system's text
// and the path when it cannot be opened or read (a folder cannot).
std::string read_playlist_file(const std::filesystem::path& playlist);

// The first and second line (empty when the file has fewer), as the detection
// compares them. Reads only the start of the file: a line longer than that
// start can equal no header and name no file, so nothing is lost.
struct PlaylistHead {
    std::string first_line;
    std::string second_line;
};
PlaylistHead read_playlist_head(const std::filesystem::path& playlist);

}  // namespace playlists
