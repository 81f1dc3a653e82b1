// Loading playlists into the track list: the open command, the recent list,
// the command line and drops all detect and read through the playlist logic;
// these handlers only ask, append and refresh.
#include <QAction>

#include "app/main_window.h"
#include "playlists/playlist_detection.h"
#include "playlists/playlist_dialogs.h"

void TForm1::append_loaded_playlist(playlists::LoadedPlaylist loaded) {
    using Kind = playlists::PlaylistMessage::Kind;
    // Relative paths typed later are taken from the folder of the playlist loaded last.
    std::error_code ignored;
    std::filesystem::current_path(loaded.folder, ignored);
    if (loaded.format == playlists::PlaylistFormat::None) return;  // no reader ran
    playlists::show_playlist_messages(environment_.dialogs, loaded.result.messages, Kind::Plain);
    track_list_.append(std::move(loaded.result.entries));
    update_song_count();
    playlists::show_playlist_messages(environment_.dialogs, loaded.result.messages, Kind::Box);
}

void TForm1::add_playlist() {
    if (const auto pick = environment_.dialogs.open_file(playlists::open_playlist_request())) {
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
    auto loaded = playlists::read_command_line_playlist(arguments, std::filesystem::current_path(),
                                                        environment_.app_dir());
    if (!loaded) return;  // not exactly one argument
    append_loaded_playlist(std::move(*loaded));
    update_totals();
    update_list_extent();
}

bool TForm1::load_dropped_playlist(const std::string& path) {
    const playlists::PlaylistReadRequest request = playlists::playlist_request(path, environment_.app_dir());
    auto loaded = playlists::read_dropped_playlist(request);
    if (!loaded) {
        // Not a playlist: it becomes a track, and its folder is still the current one.
        std::error_code ignored;
        std::filesystem::current_path(request.base_folder, ignored);
        return false;
    }
    append_loaded_playlist(std::move(*loaded));
    return true;
}
