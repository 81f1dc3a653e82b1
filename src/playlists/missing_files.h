#pragma once
// Readers that list entries whether or not their files exist (iTunes, FPL)
// tell the user once, after reading, that some are missing.

#include <string_view>

#include "playlists/playlist_reader.h"

namespace playlists {

inline constexpr std::string_view missing_files_text = "One or more files not exists";
inline constexpr std::string_view missing_files_caption = "Not exists";

// Adds the "One or more files not exists" box (caption "Not exists", error
// icon, OK) when `result.missing` is not empty.
void report_missing_files(PlaylistReadResult& result);

}  // namespace playlists
