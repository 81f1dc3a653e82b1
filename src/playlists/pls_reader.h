#pragma once
// PLS playlists: section "playlist", keys File1, File2, ... File1000 in any
// letter case, read until the first one that is missing or empty. Titles,
// lengths and counts are not needed.

#include <filesystem>
#include <string_view>

#include "playlists/playlist_reader.h"

namespace playlists {

inline constexpr int pls_max_entries = 1000;

// A playlist that cannot be read has no values and yields nothing; no error.
PlaylistReadResult read_pls_playlist(const PlaylistReadRequest& request);

// The same over text in memory; relative values are taken from `playlist_folder`.
PlaylistReadResult read_pls_text(std::string_view text, const std::filesystem::path& playlist_folder);

}  // namespace playlists
