/*
 * Routes each way of loading a playlist to a format and then to a reader. Detection functions map
 * a path, its first lines or an argument to a Detection, the formats table maps a format to its
 * name and reader, and load runs that reader and puts the NOWINAMP text first when asked. The open
 * command checks the most formats; the recent list, the command line and a drop each accept fewer,
 * and a drop can decline the file.
 */
#include "playlists/playlist_detection.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "texts/language_catalogue.h"
#include "playlists/entry_paths.h"
#include "playlists/fpl_reader.h"
#include "playlists/itunes_reader.h"
#include "playlists/m3u_reader.h"
#include "playlists/mpc_reader.h"
#include "playlists/pls_reader.h"
#include "playlists/wpl_reader.h"

namespace playlists {
namespace {

// From the last "." of the file name on, the dot included; "" without one.
std::string_view file_extension(std::string_view path) {
    // Only '/' separates folders here: "lists/mix.old.m3u" gives ".m3u", while "a.d/track" gives
    // "" because the dot is not in the file name.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool has_fpl_extension(const std::filesystem::path& playlist) {
    std::string extension(file_extension(playlist.native()));
    // Upper-casing makes ".fpl", ".Fpl" and ".FPL" all match.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return extension == ".FPL";
}

LoadedPlaylist load(const PlaylistReadRequest& request, const Detection& detection) {
    LoadedPlaylist loaded{detection.format, request.base_folder, {}};
    // With format None the result stays empty, since the table's reader for None is null and must
    // not be called.
    if (detection.format != PlaylistFormat::None) loaded.result = reader_for(detection.format)(request);
    if (detection.not_winamp_list) {
        // Inserted at the front so that NOWINAMP comes before any message the reader added, such
        // as the missing-files box.
        loaded.result.messages.insert(loaded.result.messages.begin(),
                                      {PlaylistMessage::Kind::Plain,
                                       texts::language_text(request.app_dir, texts::misc::NOWINAMP),
                                       {},
                                       seams::MessageIcon::None});
    }
    return loaded;
}

}  // namespace

namespace {

// Every format with its name and reader, in one place.
struct FormatEntry {
    PlaylistFormat format;
    std::string_view name;
    PlaylistReader reader;
};

constexpr FormatEntry formats[] = {
    {PlaylistFormat::M3u, "m3u", read_m3u_playlist},
    {PlaylistFormat::Pls, "pls", read_pls_playlist},
    {PlaylistFormat::Wpl, "wpl", read_wpl_playlist},
    {PlaylistFormat::Itunes, "itunes", read_itunes_playlist},
    {PlaylistFormat::Mpc, "mpc", read_mpc_playlist},
    {PlaylistFormat::Fpl, "fpl", read_fpl_playlist},
    {PlaylistFormat::None, "none", nullptr},  // last: what an unknown value maps to
};

const FormatEntry& entry_of(PlaylistFormat format) {
    for (const FormatEntry& entry : formats)
        if (entry.format == format) return entry;
    // A value that matches no row gets the None row: the name "none" and a null reader.
    return formats[std::size(formats) - 1];
}

}  // namespace

std::string_view format_name(PlaylistFormat format) { return entry_of(format).name; }

PlaylistReader reader_for(PlaylistFormat format) { return entry_of(format).reader; }

Detection detect_opened_playlist(const std::filesystem::path& playlist, const PlaylistHead& head) {
    // The extension is checked before any header, so an ".fpl" file goes to the FPL reader
    // whatever its first line says.
    if (has_fpl_extension(playlist)) return {PlaylistFormat::Fpl};
    if (head.first_line == mpc_header) return {PlaylistFormat::Mpc};
    if (head.first_line == m3u_header) return {PlaylistFormat::M3u};
    if (head.first_line == wpl_header) return {PlaylistFormat::Wpl};
    // An XML file without the property-list line reads nothing and gets no NOWINAMP text.
    if (head.first_line == xml_header)
        return {head.second_line == plist_doctype ? PlaylistFormat::Itunes : PlaylistFormat::None};
    if (head.first_line != pls_header) return {PlaylistFormat::M3u, true};
    return {PlaylistFormat::Pls};
}

Detection detect_recent_playlist(const PlaylistHead& head) {
    if (head.first_line == m3u_header) return {PlaylistFormat::M3u};
    if (head.first_line == wpl_header) return {PlaylistFormat::Wpl};
    // With no MPC, XML or extension checks, any other first line, MPC-HC and XML headers included,
    // is read as M3U after NOWINAMP.
    if (head.first_line != pls_header) return {PlaylistFormat::M3u, true};
    return {PlaylistFormat::Pls};
}

PlaylistFormat command_line_format(std::string_view argument) {
    const std::string_view extension = file_extension(argument);
    // The comparison is case-sensitive: "LIST.M3U" gives None, and load then returns a
    // LoadedPlaylist with an empty result rather than nothing.
    if (extension == ".m3u") return PlaylistFormat::M3u;
    if (extension == ".pls") return PlaylistFormat::Pls;
    return PlaylistFormat::None;
}

PlaylistReadRequest playlist_request(const std::filesystem::path& playlist,
                                     const std::filesystem::path& app_dir) {
    return {playlist, std::filesystem::absolute(playlist).parent_path(), app_dir};
}

LoadedPlaylist read_playlist(const PlaylistReadRequest& request) {
    return load(request, detect_opened_playlist(request.playlist, read_playlist_head(request.playlist)));
}

std::optional<LoadedPlaylist> read_recent_playlist(const PlaylistReadRequest& request) {
    std::error_code ec;
    const auto status = std::filesystem::status(request.playlist, ec);
    // The error_code overload keeps a failed status query from throwing; such a failure counts as
    // no file.
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return std::nullopt;
    return load(request, detect_recent_playlist(read_playlist_head(request.playlist)));
}

std::optional<LoadedPlaylist> read_command_line_playlist(const std::vector<std::string>& arguments,
                                                         const std::filesystem::path& current_folder,
                                                         const std::filesystem::path& app_dir) {
    if (arguments.size() != 1) return std::nullopt;
    // Under std::filesystem's operator/ an absolute argument replaces current_folder; the base
    // folder is this path's parent, not made absolute as in playlist_request.
    const std::filesystem::path playlist = current_folder / arguments.front();
    const PlaylistReadRequest request{playlist, playlist.parent_path(), app_dir};
    return load(request, {command_line_format(arguments.front())});
}

std::optional<LoadedPlaylist> read_dropped_playlist(const PlaylistReadRequest& request) {
    const std::string first_line = read_playlist_head(request.playlist).first_line;
    PlaylistFormat format = PlaylistFormat::None;
    if (first_line == m3u_header)
        format = PlaylistFormat::M3u;
    else if (first_line == wpl_header)
        format = PlaylistFormat::Wpl;
    else if (first_line == pls_header)
        format = PlaylistFormat::Pls;
    else if (existing_playlist_entry(first_line, request.base_folder))
        format = PlaylistFormat::M3u;
    else
        return std::nullopt;
    return load(request, {format});
}

}  // namespace playlists
