/*
 * Builds the open-dialog request for adding a playlist and shows the messages handed back, through
 * the seams::Dialogs interface, one kind per call.
 */
#include "playlists/playlist_dialogs.h"

namespace playlists {

seams::FilePickRequest open_playlist_request() {
    return {.title = {},
            .filters = {{"Winamp *.m3u", "*.m3u"},
                        {"Winamp PLS (OLD) *.pls", "*.pls"},
                        {"Microsoft Player *.wpl", "*.wpl"},
                        {"Itunes Playlist *.xml", "*.xml"},
                        {"Foobar2000 Playlist *.fpl", "*.fpl"},
                        {"MediaPlayer Classic (HC)", "*.mpcpl"},
                        {"All files *.*", "*.*"}},
            .initial_folder = "/",
            .default_name = {},
            .multiple = false};
}

void show_playlist_messages(seams::Dialogs& dialogs, const std::vector<PlaylistMessage>& messages,
                            PlaylistMessage::Kind kind) {
    for (const PlaylistMessage& message : messages) {
        // Messages of other kinds are skipped, so a caller shows the Plain and the Box messages at
        // different moments by calling once for each kind.
        if (message.kind != kind) continue;
        if (kind == PlaylistMessage::Kind::Plain)
            dialogs.show_message(message.text);
        else
            dialogs.message_box(message.text, message.caption, message.icon, seams::MessageButtons::Ok);
    }
}

}  // namespace playlists
