// "Play all songs in your external Player": the whole list as a new playlist
// in the temporary folder, opened with the desktop's player for its type.
#include "app/main_window.h"
#include "copy/copy_end.h"
#include "playlists/temporary_playlist.h"

void TForm1::PlayallsongsinyourexternalPlayer1Click() { hand_off_list(playlists::WrittenFormat::M3u); }

// Named for the other format, but this is the Windows Media Player (WPL) one.
void TForm1::PlayallsongsinyourexternalPlayerWINAMPM3UFormat1Click() { hand_off_list(playlists::WrittenFormat::Wpl); }

void TForm1::hand_off_list(playlists::WrittenFormat format) {
    const std::filesystem::path temp_folder = std::filesystem::temp_directory_path();
    const auto* unicode = unicode_form({{}, format});
    const std::vector<std::string> lines = playlists::playlist_only_lines(track_list_.entries(), format, unicode);
    const std::filesystem::path playlist = playlists::write_temporary_playlist(temp_folder, format, lines);
    copy::show_left_out_of_playlist(playlists::entries_left_out(track_list_.entries(), lines), environment_.dialogs);
    environment_.shell.open(playlist.string(), temp_folder.string());
}
