#pragma once
// Which reader gets a playlist. The open command and the recent list go by
// the file's first lines (the open command also sends every ".fpl" file to the
// FPL reader), the command line by the extension alone, and a drop reads only
// what is plainly a playlist, so other files become tracks. The loading
// commands call one function each: it detects, reads, and hands back what to
// append and what to show.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlists/playlist_file.h"
#include "playlists/playlist_reader.h"

namespace playlists {

enum class PlaylistFormat { None, M3u, Pls, Wpl, Itunes, Mpc, Fpl };

// "m3u", "pls", "wpl", "itunes", "mpc", "fpl", or "none".
std::string_view format_name(PlaylistFormat format);

inline constexpr std::string_view m3u_header = "#EXTM3U";
inline constexpr std::string_view pls_header = "[playlist]";
inline constexpr std::string_view wpl_header = "<?wpl version=\"1.0\"?>";
inline constexpr std::string_view mpc_header = "MPCPLAYLIST";
inline constexpr std::string_view xml_header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr std::string_view plist_doctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

// The reader a format is read with; none for None.
PlaylistReader reader_for(PlaylistFormat format);

struct Detection {
    PlaylistFormat format = PlaylistFormat::None;
    bool not_winamp_list = false;  // show NOWINAMP before reading (an unrecognised first line)
};

// "A&dd Playlist": extension ".fpl" in any case, then MPCPLAYLIST, #EXTM3U,
// the WPL line, the XML line with the property-list line after it (any other
// XML file: nothing), any line but "[playlist]" (NOWINAMP, then M3U), PLS.
Detection detect_opened_playlist(const std::filesystem::path& playlist, const PlaylistHead& head);
// The recent list holds only playlists the program writes: M3U, WPL, PLS.
Detection detect_recent_playlist(const PlaylistHead& head);
// ".m3u" or ".pls" exactly as written; any other extension reads nothing.
PlaylistFormat command_line_format(std::string_view argument);

struct LoadedPlaylist {
    PlaylistFormat format = PlaylistFormat::None;  // None: nothing was read
    std::filesystem::path folder;                  // the playlist's folder: the current folder after loading
    PlaylistReadResult result;  // messages: NOWINAMP first when it applies, then the reader's
};

// The request for a playlist path: its folder (made absolute) as base folder.
PlaylistReadRequest playlist_request(const std::filesystem::path& playlist,
                                     const std::filesystem::path& app_dir);

// "A&dd Playlist" with the chosen file. Throws std::system_error when the file
// cannot be opened (the list stays as it was).
LoadedPlaylist read_playlist(const PlaylistReadRequest& request);

// A recent-list entry: nothing at all when no file (a folder is none) has its name.
std::optional<LoadedPlaylist> read_recent_playlist(const PlaylistReadRequest& request);

// The program's command-line arguments: nothing at all unless there is exactly
// one. Its folder part is taken from `current_folder`; a name without folder
// part reads from `current_folder` itself.
std::optional<LoadedPlaylist> read_command_line_playlist(const std::vector<std::string>& arguments,
                                                         const std::filesystem::path& current_folder,
                                                         const std::filesystem::path& app_dir);

// A dropped file: nothing when it is no playlist and is to be added as a track.
// M3U, WPL and PLS headers count, and an M3U without header whose first line
// names an existing file; FPL, MPC-HC and iTunes files become tracks.
std::optional<LoadedPlaylist> read_dropped_playlist(const PlaylistReadRequest& request);

}  // namespace playlists
