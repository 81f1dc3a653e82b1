// Loading playlists into the track list: the open command, the recent list,
// the command line and drops all detect and read through the playlist logic;
// these handlers only ask, append and refresh.
#include <QAction>

#include "app/main_window.h"
#include "playlists/playlist_detection.h"

namespace {

// The open dialog's filters, the first one preselected.
std::vector<seams::FileFilter> playlist_filters() {
    return {{"Winamp *.m3u", "*.m3u"},
            {"Winamp PLS (OLD) *.pls", "*.pls"},
            {"Microsoft Player *.wpl", "*.wpl"},
            {"Itunes Playlist *.xml", "*.xml"},
            {"Foobar2000 Playlist *.fpl", "*.fpl"},
            {"MediaPlayer Classic (HC)", "*.mpcpl"},
            {"All files *.*", "*"}};
}

}  // namespace

void TForm1::append_loaded_playlist(playlists::LoadedPlaylist loaded) {
    // Relative paths typed later are taken from the folder of the playlist loaded last.
    std::filesystem::current_path(loaded.folder);
    for (const playlists::PlaylistMessage& message : loaded.result.messages) {
        if (message.kind == playlists::PlaylistMessage::Kind::Plain) {
            environment_.dialogs.show_message(message.text);
        } else {
            environment_.dialogs.message_box(message.text, message.caption, message.icon, seams::MessageButtons::Ok);
        }
    }
    track_list_.append(std::move(loaded.result.entries));
    update_song_count();
}

void TForm1::add_playlist() {
    const seams::FilePickRequest request{
        .title = {}, .filters = playlist_filters(), .initial_folder = "/", .default_name = {}, .multiple = false};
    if (const auto pick = environment_.dialogs.open_file(request)) {
        const std::filesystem::path playlist = pick->paths.front();
        // The chosen file's folder becomes the current folder, as the system's dialog leaves it.
        std::filesystem::current_path(std::filesystem::absolute(playlist).parent_path());
        append_loaded_playlist(playlists::read_playlist(playlists::playlist_request(playlist, environment_.app_dir())));
    }
    update_totals();
    update_list_extent();
}

void TForm1::HistoryList1Click(const std::string& file_name) {
    auto loaded = playlists::read_recent_playlist(playlists::playlist_request(file_name, environment_.app_dir()));
    if (!loaded) return;  // the playlist has gone
    append_loaded_playlist(std::move(*loaded));
    update_totals();
    update_list_extent();
}

void TForm1::load_command_line_playlist(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return;
    if (auto loaded = playlists::read_command_line_playlist(arguments, std::filesystem::current_path(),
                                                            environment_.app_dir())) {
        append_loaded_playlist(std::move(*loaded));
    }
    update_totals();
    update_list_extent();
}

bool TForm1::load_dropped_playlist(const std::string& path) {
    auto loaded = playlists::read_dropped_playlist(playlists::playlist_request(path, environment_.app_dir()));
    if (!loaded) return false;
    append_loaded_playlist(std::move(*loaded));
    return true;
}
