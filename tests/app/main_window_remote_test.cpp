// The window following a real media player on a private bus of the test's
// own: status line, seek and volume buttons, the close question, and the
// playlist import.
#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "fake_seams.h"
#include "media_players.h"
#include "named_child.h"
#include "playback/mpris/session_remote_player.h"
#include "playback/wav_file_output.h"
#include "sound_files.h"

namespace {

using namespace std::chrono_literals;
using seams::MessageAnswer;
using testing_support::TestPlayer;

// Runs the window against media players started on the test's private bus. remote_ is only
// connected when the base fixture created bus_.
class MainWindowRemoteTest : public testing_support::MediaPlayerTest {
protected:
    MainWindowRemoteTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void SetUp() override {
        MediaPlayerTest::SetUp();
        // Without a bus, remote_ stays null and the window is opened with no remote player.
        if (bus_) remote_ = playback::connect_remote_player(bus_->address());
    }

    TForm1& open_window() {
        window_ = std::make_unique<TForm1>(app::AppEnvironment{.executable = dir_ / "zumarotrackferry",
                                                               .dialogs = dialogs_,
                                                               .shell = shell_,
                                                               .event_pump = pump_,
                                                               .settings = settings_,
                                                               .remote_player = remote_.get(),
                                                               .sound_output = &wav_});
        return *window_;
    }

    template <typename T>
    T* child(const char* name) {
        return testing_support::named_child<T>(*window_, name);
    }
    std::string label(const char* name) { return child<QLabel>(name)->text().toStdString(); }
    // True only when all four remote-control buttons are hidden.
    bool remote_buttons_hidden() {
        bool hidden = true;
        for (const char* name : {"Button11", "Button12", "Button13", "Button14"})
            hidden = hidden && child<QPushButton>(name)->isHidden();
        return hidden;
    }

    // Sound is sent to a WAV file, so the tests never need a sound device.
    playback::WavFileDestination wav_{dir_ / "heard.wav"};
    std::unique_ptr<seams::RemotePlayer> remote_;
    testing_support::ScriptedDialogs dialogs_;
    testing_support::RecordingShell shell_;
    testing_support::CountingEventPump pump_;
    testing_support::MemorySettingsStore settings_;
    std::unique_ptr<TForm1> window_;
};

TEST_F(MainWindowRemoteTest, WithoutAPlayerNothingHappens) {
    open_window();
    window_->track_list().append(std::string("/music/a.mp3"));
    window_->update_song_count();
    window_->track_list().set_selection({0});
    child<QToolButton>("Button8")->click();
    // Without a player, the shell still opens the file, but the follow-up timer is not started.
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"/music/a.mp3"});

    // A manual tick and clicks on the four remote buttons have no visible effect: the buttons stay
    // hidden and the status line stays empty.
    window_->Timer1Timer();
    for (const char* button : {"Button11", "Button12", "Button13", "Button14"})
        child<QPushButton>(button)->click();
    EXPECT_TRUE(remote_buttons_hidden());
    EXPECT_EQ(label("Label2"), "");

    child<QAction>("ImportplaylistfromOpenWinamp1")->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Winamp not open");
    EXPECT_EQ(dialogs_.shown[0].caption, "Description");
    EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Error);
    // The failed import leaves the one entry in place.
    EXPECT_EQ(window_->track_list().size(), 1u);

    child<QToolButton>("JvxSpeedButton4")->click();  // no question without a player
    EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(MainWindowRemoteTest, FollowsAndControlsARunningPlayer) {
    const TestPlayer mpv = start_paused_mpv();
    // Skips with the helper's reason when mpv cannot be started.
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;
    open_window();
    window_->track_list().append(std::string("/music/a.mp3"));
    window_->update_song_count();
    window_->track_list().set_selection({0});

    child<QToolButton>("Button8")->click();  // the internal player is off
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"/music/a.mp3"});
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(window_->playback_runs());

    window_->Timer1Timer();
    // The paused player sits at 5 s of a 20 s track, so the remaining time is 20 - 5 = 15 s.
    EXPECT_EQ(label("Label2"), "Playing : 0:00:05 of 0:00:20 (128 KBps) -> 0:00:15");
    EXPECT_FALSE(remote_buttons_hidden());

    // Button11 moves the position from 5 to 10 s and Button12 brings it back to 5 s. Button14
    // lowers the volume from 1 to 0.95 and Button13 raises it back to 1.
    child<QPushButton>("Button11")->click();
    EXPECT_EQ(position_near(mpv, 10), 10);
    child<QPushButton>("Button12")->click();
    EXPECT_EQ(position_near(mpv, 5), 5);
    child<QPushButton>("Button14")->click();
    EXPECT_EQ(wait_for(mpv, "Volume", "0.95"), "0.95");
    child<QPushButton>("Button13")->click();
    EXPECT_EQ(wait_for(mpv, "Volume", "1"), "1");

    // Stop stops the player, halts the timer and clears the remote controls and the status line.
    child<QPushButton>("Button7")->click();
    EXPECT_EQ(wait_for(mpv, "PlaybackStatus", "\"Stopped\""), "\"Stopped\"");
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(remote_buttons_hidden());
    EXPECT_EQ(label("Label2"), "");

    // Switching to the internal player ends the following at the next tick.
    child<QTimer>("Timer1")->start();
    child<QAction>("Checkbox1")->setChecked(true);
    window_->Timer1Timer();
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    EXPECT_EQ(label("Label2"), "");
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowRemoteTest, CloseAsksWhetherThePlayerShouldEndToo) {
    const TestPlayer mpv = start_paused_mpv();
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;

    open_window().show();
    // Answering No closes the window but leaves the player running and paused.
    dialogs_.answers = {MessageAnswer::No};
    child<QToolButton>("JvxSpeedButton4")->click();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Should Winamp be closed?");
    EXPECT_EQ(dialogs_.shown[0].caption, "WINAMP OPEN");
    EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Question);
    EXPECT_FALSE(window_->isVisible());
    // A false result means the player had not exited within 500 ms.
    EXPECT_FALSE(mpv.program->wait_for_exit(500ms));
    EXPECT_EQ(bus_->property(mpv.bus_name, "org.mpris.MediaPlayer2.Player", "PlaybackStatus"), "\"Paused\"");

    open_window().show();
    dialogs_.answers = {MessageAnswer::Yes};
    child<QToolButton>("JvxSpeedButton4")->click();
    // Answering Yes makes the player exit, allowed 5 s.
    EXPECT_TRUE(mpv.program->wait_for_exit(5s));
}

TEST_F(MainWindowRemoteTest, ImportAppendsThePlayersPlaylistAfterTheEntries) {
    const TestPlayer vlc = start_vlc_with_playlist();
    if (!vlc.program) GTEST_SKIP() << vlc.skip_reason;
    open_window();
    window_->track_list().append(std::string("/music/kept.mp3"));

    // Importing twice appends the player's list twice after the kept entry. "7 songs" means 1 + 2
    // × 3, so the player's list has three entries.
    QAction* import = child<QAction>("ImportplaylistfromOpenWinamp1");
    import->trigger();
    import->trigger();
    const std::vector<std::string> player_list = vlc_playlist();
    std::vector<std::string> expected{"/music/kept.mp3"};
    for (int times = 0; times < 2; ++times)
        expected.insert(expected.end(), player_list.begin(), player_list.end());
    EXPECT_EQ(window_->track_list().entries(), expected);
    EXPECT_EQ(label("Label1"), "Altogether : 7 songs");
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowRemoteTest, APlayerWithoutTrackListImportsNothingButRefreshesTheTotals) {
    const TestPlayer mpv = start_paused_mpv();
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;
    open_window();
    window_->track_list().append(std::string("/music/kept.mp3"));  // not counted yet
    child<QAction>("ImportplaylistfromOpenWinamp1")->trigger();
    EXPECT_EQ(window_->track_list().size(), 1u);
    // Even though nothing is imported, the totals are refreshed and count the one kept entry.
    EXPECT_EQ(label("Label1"), "Altogether : 1 songs");
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
