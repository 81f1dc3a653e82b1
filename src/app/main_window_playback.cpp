// "&Start MP3" and "Sto&p": the selected entries play one after another with
// the internal player, or each opens in the desktop's player; the close
// button offers to end a followed media player first.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/main_window.h"
#include "playback/device_output.h"
#include "playback/internal_playback.h"
#include "playback/selection_sequence.h"

// Plays the selected entries either through the internal player or by opening each with the
// desktop shell, and follows an external media player through the one-second Timer1.
// build_playback must run first, because the handlers in this file dereference Timer1 and
// internal_playback_. Button8Click loops over the selection. stop_playback hides the player
// buttons, clears the status and asks the internal player to stop, and end_playback also sets
// ending_playback_, which ends that loop.
void TForm1::build_playback() {
    if (environment_.sound_output == nullptr)
        default_sound_output_ = std::make_unique<playback::DeviceDestination>();
    // The environment's destination wins; default_sound_output_ is only made when the environment
    // supplies none.
    playback::SoundDestination& output =
        environment_.sound_output != nullptr ? *environment_.sound_output : *default_sound_output_;
    internal_playback_ = std::make_unique<playback::InternalPlayback>(output, environment_.event_pump);

    Button7 = findChild<QPushButton*>(QStringLiteral("Button7"));
    Button11 = findChild<QPushButton*>(QStringLiteral("Button11"));
    Button12 = findChild<QPushButton*>(QStringLiteral("Button12"));
    Button13 = findChild<QPushButton*>(QStringLiteral("Button13"));
    Button14 = findChild<QPushButton*>(QStringLiteral("Button14"));
    const std::pair<QAbstractButton*, void (TForm1::*)()> handlers[] = {
        {findChild<QToolButton*>(QStringLiteral("Button8")), &TForm1::Button8Click},
        {Button7, &TForm1::Button7Click},
        {Button11, &TForm1::Button11Click},
        {Button12, &TForm1::Button12Click},
        {Button13, &TForm1::Button13Click},
        {Button14, &TForm1::Button14Click},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
}

bool TForm1::playback_runs() const {
    return Timer1->isActive() || internal_playback_->busy();
}

void TForm1::show_status(const std::string& text) {
    Label2->setText(QString::fromStdString(text));
    Label2->adjustSize();
}

void TForm1::Button8Click() {
    if (song_count_ == 0) return;
    ListBox1Click();
    // Polling only follows an external player: the timer starts when one is present and stops
    // again at once when the internal player is chosen.
    if (remote_player().present()) Timer1->start();
    if (Checkbox1->isChecked()) Timer1->stop();

    // Cleared before the loop, so only an end_playback called while this loop runs makes it stop
    // early.
    ending_playback_ = false;
    playback::SelectionSequence sequence(track_list_);
    while (const auto position = sequence.next()) {
        const std::string entry = track_list_.entry(*position);
        if (Checkbox1->isChecked()) {
            const playback::PlayResult result = play_internal(entry);
            // Runs after each internal file and clears the status, so the file's own message has
            // to be shown after it.
            Button7Click();
            // Why a file did not play stays readable until the next one starts.
            if (!result.message.empty()) show_status(result.message);
            // NoOutput ends the whole run, as does an end_playback; any other end moves on to the
            // next entry.
            if (result.end == playback::PlayEnd::NoOutput || ending_playback_) break;
        } else {
            // On the external path each entry goes to the shell and Stop stays shown, since Timer1
            // may be following that player.
            environment_.shell.open(entry);
            Button7->show();
        }
    }
}

playback::PlayResult TForm1::play_internal(const std::string& path) {
    Button7->show();
    const playback::PlayResult result =
        internal_playback_->play(path, [this](const std::string& text) { show_status(text); });
    // A Busy end leaves Stop visible.
    if (result.end != playback::PlayEnd::Busy) Button7->hide();
    return result;
}

void TForm1::Button7Click() {
    // The external player is told to stop only when the internal player is not chosen.
    if (!Checkbox1->isChecked()) remote_player().stop();  // nothing happens without a player
    stop_playback();
}

void TForm1::stop_playback() {
    for (QPushButton* button : {Button11, Button12, Button7, Button13, Button14}) button->hide();
    show_status({});
    Timer1->stop();
    internal_playback_->request_stop();
}

void TForm1::end_playback() {
    ending_playback_ = true;
    stop_playback();
}

// The question alone decides about the followed player: answered No, it plays on.
void TForm1::JvxSpeedButton4Click() {
    ask_to_close_remote_player();
    end_playback();
    close();
}
