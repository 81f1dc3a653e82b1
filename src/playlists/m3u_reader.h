#pragma once
// M3U, plain or extended, and every text file that lists one path per line.
// There is no comment syntax: a line is taken when it names an existing file
// (not a folder), so headers, information lines, URLs and empty lines drop out.

#include <filesystem>
#include <string_view>

#include "playlists/playlist_reader.h"

namespace playlists {

// Throws std::system_error when the playlist cannot be opened.
PlaylistReadResult read_m3u_playlist(const PlaylistReadRequest& request);

// The same over text in memory; relative lines are taken from `playlist_folder`.
PlaylistReadResult read_m3u_text(std::string_view text, const std::filesystem::path& playlist_folder);

}  // namespace playlists
