/*
 * Reads MPC-HC playlists line by line. Each line goes through mpc_entry_path, and only the paths
 * that existing_playlist_entry accepts are kept, in file order; no missing list or message is
 * produced.
 */
#include "playlists/mpc_reader.h"

#include "playlists/entry_paths.h"
#include "playlists/playlist_file.h"
#include "playlists/text_lines.h"

namespace playlists {

std::optional<std::string_view> mpc_entry_path(std::string_view line) {
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    constexpr std::string_view key = ",filename,";
    // For "12,filename,a.mp3", digits is 2, the key matches at offset 2, and the path is the rest
    // from offset 12. A line such as ",filename,x", with no leading digit, gives nothing.
    if (digits == 0 || line.substr(digits, key.size()) != key) return std::nullopt;
    return line.substr(digits + key.size());
}

PlaylistReadResult read_mpc_text(std::string_view text, const std::filesystem::path& playlist_folder) {
    PlaylistReadResult result;
    TextLines lines(text);
    while (auto line = lines.next()) {
        const auto path = mpc_entry_path(*line);
        if (!path) continue;
        if (auto entry = existing_playlist_entry(*path, playlist_folder))
            result.entries.push_back(std::move(*entry));
    }
    return result;
}

PlaylistReadResult read_mpc_playlist(const PlaylistReadRequest& request) {
    return read_mpc_text(read_playlist_file(request.playlist), request.base_folder);
}

}  // namespace playlists
