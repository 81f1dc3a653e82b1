#pragma once
// Binary FPL playlists. The structured reader (TFPLfile) is tried first; a
// file it refuses is scanned for location strings when it starts with the
// bytes E1 A0 9C 91. Tracks whose files do not exist are listed all the same,
// and reported once.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlists/playlist_reader.h"

namespace playlists {

// Throws std::system_error when neither reader takes the file and it cannot
// be opened.
PlaylistReadResult read_fpl_playlist(const PlaylistReadRequest& request);

// The scan alone. A file without the scan's signature gives an empty result.
PlaylistReadResult scan_fpl_playlist(const PlaylistReadRequest& request);

// The scan over the playlist's bytes: every "file://" from offset 20 on up to
// its zero byte, the location decoded strictly from UTF-8 ("" when it is not
// valid) and relative ones taken from `folder`. Nothing when the signature is
// missing.
std::optional<std::vector<std::string>> scan_fpl_bytes(std::string_view bytes,
                                                       const std::filesystem::path& folder);

}  // namespace playlists
