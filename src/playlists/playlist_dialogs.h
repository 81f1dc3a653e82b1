#pragma once
// What the loading commands show: the open dialog of "A&dd Playlist" and the
// messages a detection or a reader hands back.

#include <vector>

#include "playlists/playlist_reader.h"
#include "seams/dialogs.h"

namespace playlists {

// The open dialog: one file, from the root folder, with the seven filters in
// their order ("Winamp *.m3u" first and preselected, "All files *.*" last).
// The chosen filter does not influence the detection.
seams::FilePickRequest open_playlist_request();

// Shows the messages of one kind in order: plain ones in the plain message
// dialog, boxes with their caption and icon and an OK button. Plain messages
// (NOWINAMP, "HTML.INI not found") come before the entries are appended, the
// missing-files box after the song count is updated, so a loading command
// shows the Plain ones, appends, updates the count, then shows the Box ones.
void show_playlist_messages(seams::Dialogs& dialogs, const std::vector<PlaylistMessage>& messages,
                            PlaylistMessage::Kind kind);

}  // namespace playlists
