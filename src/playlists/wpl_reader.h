#pragma once
// WPL playlists, read line by line without parsing the XML: the first media
// element of a line gives its src, the src's entities are translated through
// HTML.ini from the program's folder, and a src that names an existing file is
// stored as its absolute folder and file name. Only valid UTF-8 is taken.

#include <filesystem>
#include <string_view>

#include "playlists/entity_to_char_translator.h"
#include "playlists/playlist_reader.h"

namespace playlists {

// Throws std::system_error when the playlist cannot be opened. A missing
// HTML.ini is reported with a message and reading goes on.
PlaylistReadResult read_wpl_playlist(const PlaylistReadRequest& request);

// The same over text in memory, with the translator to use for entities.
PlaylistReadResult read_wpl_text(std::string_view text, const std::filesystem::path& playlist_folder,
                                 const TEntityToCharTranslator& translator);

// The src of the line's first media element, as written; "" when the line has
// none. The src ends before the content id attribute when the line has one,
// else before the track id attribute, else at the element's end.
std::string_view wpl_media_source(std::string_view line);

}  // namespace playlists
