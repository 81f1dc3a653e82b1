#pragma once
// MPC-HC playlists (.mpcpl): after the "MPCPLAYLIST" header, one "N,key,value"
// line per property of entry N. The paths stand in "N,filename,PATH" lines;
// the other lines name no file and drop out, as do paths of missing files.

#include <filesystem>
#include <optional>
#include <string_view>

#include "playlists/playlist_reader.h"

namespace playlists {

// Throws std::system_error when the playlist cannot be opened.
PlaylistReadResult read_mpc_playlist(const PlaylistReadRequest& request);

// The same over text in memory; relative paths are taken from `playlist_folder`.
PlaylistReadResult read_mpc_text(std::string_view text, const std::filesystem::path& playlist_folder);

// The path of an "N,filename,PATH" line, whatever the number of digits of N;
// nothing for any other line.
std::optional<std::string_view> mpc_entry_path(std::string_view line);

}  // namespace playlists
