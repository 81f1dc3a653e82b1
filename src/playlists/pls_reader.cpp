/*
 * Reads a PLS playlist as profile text, takes the values of File1 upward in section "playlist",
 * and keeps those that existing_playlist_entry turns into an entry.
 */
#include "playlists/pls_reader.h"

#include <string>

#include "platform/profile_string.h"
#include "platform/text_file.h"
#include "playlists/entry_paths.h"

namespace playlists {

PlaylistReadResult read_pls_text(std::string_view text, const std::filesystem::path& playlist_folder) {
    const platform::ProfileFile profile(text);
    PlaylistReadResult result;
    for (int n = 1; n <= pls_max_entries; ++n) {
        const std::string value = profile.value("playlist", "File" + std::to_string(n), "");
        // A missing key yields the "" default, so a missing key and an empty value both stop
        // reading; later keys are not read.
        if (value.empty()) break;
        if (auto entry = existing_playlist_entry(value, playlist_folder))
            result.entries.push_back(std::move(*entry));
    }
    return result;
}

PlaylistReadResult read_pls_playlist(const PlaylistReadRequest& request) {
    // An unreadable file becomes empty text, which gives no entries and no error.
    return read_pls_text(platform::read_whole_file(request.playlist).value_or(std::string()),
                         request.base_folder);
}

}  // namespace playlists
