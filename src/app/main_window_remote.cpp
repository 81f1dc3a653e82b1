// Following a media player that runs beside the program: its status once a
// second, seeking and volume from the window, the question whether to end it,
// and importing its playlist.
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "app/main_window.h"
#include "playback/remote_status.h"
#include "playback/track_address.h"
#include "texts/language_catalogue.h"

namespace {

constexpr std::int64_t seek_step_ms = 5000;

// Stands in when the program has no way to reach a media player.
class NoRemotePlayer : public seams::RemotePlayer {
public:
    bool present() override { return false; }
    std::optional<seams::RemoteStatus> status() override { return std::nullopt; }
    seams::RemoteOutcome stop() override { return absent(); }
    seams::RemoteOutcome seek(std::int64_t) override { return absent(); }
    seams::RemoteOutcome change_volume(int) override { return absent(); }
    seams::RemoteOutcome quit() override { return absent(); }
    std::vector<std::string> track_addresses() override { return {}; }

private:
    static seams::RemoteOutcome absent() { return {"no media player can be reached"}; }
};

}  // namespace

seams::RemotePlayer& TForm1::remote_player() {
    static NoRemotePlayer none;
    return environment_.remote_player != nullptr ? *environment_.remote_player : none;
}

void TForm1::Timer1Timer() {
    if (Checkbox1->isChecked()) {
        Timer1->stop();
        return;
    }
    const auto status = remote_player().status();
    if (!status) return;  // the line keeps its text until a player is back
    for (QPushButton* button : {Button11, Button12, Button13, Button14}) button->show();
    show_status(playback::remote_status_text(playback::with_file_bitrate(*status),
                                             QLocale().timeFormat(QLocale::LongFormat).toStdString()));
}

// The player's answers are not shown: with no player each button does nothing.
void TForm1::Button11Click() {
    remote_player().seek(seek_step_ms);
}
void TForm1::Button12Click() {
    remote_player().seek(-seek_step_ms);
}
void TForm1::Button13Click() {
    remote_player().change_volume(1);
}
void TForm1::Button14Click() {
    remote_player().change_volume(-1);
}

void TForm1::ask_to_close_remote_player() {
    if (!remote_player().present()) return;
    const std::string question = texts::language_text(environment_.app_dir(), texts::misc::WINAMP_ENDE);
    if (environment_.dialogs.message_box(question, "WINAMP OPEN", seams::MessageIcon::Question,
                                         seams::MessageButtons::YesNo) != seams::MessageAnswer::Yes)
        return;
    remote_player().stop();
    remote_player().quit();
}

void TForm1::ImportplaylistfromOpenWinamp1Click() {
    if (!remote_player().present()) {
        environment_.dialogs.message_box("Winamp not open", "Description", seams::MessageIcon::Error,
                                         seams::MessageButtons::Ok);
        return;
    }
    track_list_.append(playback::track_entries(remote_player().track_addresses()));
    update_totals();
    update_song_count();
    update_list_extent();
}
