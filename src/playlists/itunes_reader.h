#pragma once
// iTunes XML library and playlist exports. The reader takes every line that
// holds a file location, in file order, and nothing else of the document.
// Locations are listed whether or not their files exist; one message at the
// end says that some do not.

#include <filesystem>
#include <string>
#include <string_view>

#include "playlists/playlist_reader.h"

namespace playlists {

inline constexpr std::string_view itunes_location_marker = "<key>Location</key><string>file://localhost/";

// Throws std::system_error when the playlist cannot be opened.
PlaylistReadResult read_itunes_playlist(const PlaylistReadRequest& request);

// The same over text in memory; a location that is not absolute is looked for
// in `playlist_folder`.
PlaylistReadResult read_itunes_text(std::string_view text, const std::filesystem::path& playlist_folder);

// The path a location line names: the closing tag cut, everything up to
// "localhost" removed (its "/" stays as the root), "%20" read as a space and
// every other "%" with two hex digits decoded once, as a byte.
std::string itunes_location_path(std::string_view line);

}  // namespace playlists
