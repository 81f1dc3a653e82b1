#pragma once
// A playlist read as "A&dd Playlist" reads it, the same way for `read`'s
// PLAYLIST and for the --list PLAYLIST of `totals` and `copy`.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "playlists/playlist_detection.h"

namespace cli {

// Prints the messages the window would show on `err`. Throws CommandFailure
// when the playlist cannot be read.
playlists::LoadedPlaylist read_list(const std::filesystem::path& playlist, const std::filesystem::path& app_dir,
                                    std::ostream& err);

// The entries of --list PLAYLIST; nothing when the option is not given.
std::optional<std::vector<std::string>> list_option(const Arguments& parsed, const std::filesystem::path& app_dir,
                                                    std::ostream& err);

}  // namespace cli
