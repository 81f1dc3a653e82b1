#pragma once
// Playlists handed to an external player: the whole list in the full layout,
// written into the temporary folder as "playlist.m3u" ("playlist.wpl"), or
// under the first free "playlist-1.m3u", "playlist-2.m3u", ... when that name
// is taken. The file is only ever created new, so an earlier playlist still
// in use, or a link someone placed in a shared temporary folder, is never
// written through.

#include <filesystem>
#include <span>
#include <string>

#include "playlists/playlist_writer.h"

namespace playlists {

// "playlist.m3u" for n = 0, "playlist-n.m3u" after it.
std::string temporary_playlist_name(WrittenFormat format, int n);

// Writes the lines (see playlist_only_lines) with the full header and returns
// the path written. A line that does not fit on one line is left out (the
// caller finds which with fits_on_one_line, to say so). Throws
// std::system_error when no file can be created there.
std::filesystem::path write_temporary_playlist(const std::filesystem::path& temp_folder, WrittenFormat format,
                                               std::span<const std::string> lines);

}  // namespace playlists
