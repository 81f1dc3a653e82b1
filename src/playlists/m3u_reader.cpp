/*
 * Reads a text playlist line by line and keeps, in file order, each line that
 * existing_playlist_entry accepts against the playlist folder; other lines drop out silently, so
 * no missing-files message is ever added.
 */
#include "playlists/m3u_reader.h"

#include "playlists/entry_paths.h"
#include "playlists/playlist_file.h"
#include "playlists/text_lines.h"

namespace playlists {

PlaylistReadResult read_m3u_text(std::string_view text, const std::filesystem::path& playlist_folder) {
    PlaylistReadResult result;
    TextLines lines(text);
    while (auto line = lines.next()) {
        if (auto entry = existing_playlist_entry(*line, playlist_folder))
            result.entries.push_back(std::move(*entry));
    }
    return result;
}

PlaylistReadResult read_m3u_playlist(const PlaylistReadRequest& request) {
    return read_m3u_text(read_playlist_file(request.playlist), request.base_folder);
}

}  // namespace playlists
