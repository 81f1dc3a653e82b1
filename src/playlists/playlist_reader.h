#pragma once
// The one shape of every playlist reader: it gets the playlist and the folder
// its relative entries are resolved against, and returns what the loading
// command appends to the track list and what it shows the user. Readers never
// touch the track list, the current directory or a dialog themselves.

#include <filesystem>
#include <string>
#include <vector>

#include "seams/dialogs.h"

namespace playlists {

struct PlaylistReadRequest {
    std::filesystem::path playlist;     // the playlist file
    std::filesystem::path base_folder;  // relative entries are resolved against it (the playlist's folder)
    std::filesystem::path app_dir;      // the program's folder (dictionaries such as HTML.ini)
};

// A message the loading command shows, in the way the format asks for.
struct PlaylistMessage {
    enum class Kind { Plain, Box };  // plain message dialog, or a box with caption and icon
    Kind kind = Kind::Plain;
    std::string text;
    std::string caption;
    seams::MessageIcon icon = seams::MessageIcon::None;
};

struct PlaylistReadResult {
    std::vector<std::string> entries;        // to append, in playlist order
    std::vector<std::string> missing;        // named files that do not exist, where the format reports them
    std::vector<PlaylistMessage> messages;   // to show, in order
};

// Throws std::system_error (or another std::exception with a clear text) when
// the playlist cannot be read at all; the command then leaves the list unchanged.
using PlaylistReader = PlaylistReadResult (*)(const PlaylistReadRequest& request);

}  // namespace playlists
