/*
 * Turns a non-empty missing list into one error box message; the entries and the missing list are
 * left unchanged.
 */
#include "playlists/missing_files.h"

#include <string>

namespace playlists {

void report_missing_files(PlaylistReadResult& result) {
    if (result.missing.empty()) return;
    result.messages.push_back({PlaylistMessage::Kind::Box, std::string(missing_files_text),
                               std::string(missing_files_caption), seams::MessageIcon::Error});
}

}  // namespace playlists
