// "&Start MP3" and "Sto&p" in the window, headless: the internal player plays
// lame-made files into a WAV file, which is measured afterwards.
#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "app/main_window.h"
#include "fake_seams.h"
#include "named_child.h"
#include "playback/device_output.h"
#include "playback/wav_file_output.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using testing_support::Tone;

// Builds the real window on fake dialogs, shell, event pump and settings. By default the internal
// player writes what it plays into heard.wav so the sound can be measured afterwards.
class MainWindowPlaybackTest : public testing::Test {
protected:
    // A fixed English (US) locale keeps the status and playtime texts equal to the expected
    // strings.
    MainWindowPlaybackTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void SetUp() override {
        // Skips every test when a needed sound tool is missing, with the reason from
        // sound_tools_missing().
        if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty())
            GTEST_SKIP() << missing;
    }

    // The window keeps only a pointer to output, so output has to outlive the window. wav_ is
    // declared before window_, so it is destroyed after it.
    TForm1& open_window(playback::SoundDestination& output) {
        window_ = std::make_unique<TForm1>(app::AppEnvironment{.executable = dir_ / "zumarotrackferry",
                                                               .dialogs = dialogs_,
                                                               .shell = shell_,
                                                               .event_pump = pump_,
                                                               .settings = settings_,
                                                               .sound_output = &output});
        return *window_;
    }
    TForm1& open_window() { return open_window(wav_); }

    // The entries, with those at `selected` selected, and the internal player on or off.
    void fill(const std::vector<std::string>& entries, const std::vector<std::size_t>& selected,
              bool internal = true) {
        // update_song_count() runs between append and set_selection, so the totals and the
        // selection both match the new entries.
        window_->track_list().append(entries);
        window_->update_song_count();
        window_->track_list().set_selection(selected);
        // Checkbox1 switches between the internal player and handing files to the desktop shell.
        window_->findChild<QAction*>(QStringLiteral("Checkbox1"))->setChecked(internal);
    }

    template <typename T>
    T* child(const char* name) {
        return testing_support::named_child<T>(*window_, name);
    }
    std::string status() { return child<QLabel>("Label2")->text().toStdString(); }
    void start() { child<QToolButton>("Button8")->click(); }

    // Each status line the window showed while files played, once.
    void record_statuses() {
        // The pump callback runs while playback hands control back to the event loop. A status is
        // recorded only when it differs from the last one, so each file's status appears once.
        pump_.on_pending = [this] {
            if (statuses_.empty() || statuses_.back() != status()) statuses_.push_back(status());
        };
    }

    std::string file(const std::string& name, const Tone& tone) {
        return make_tone_mp3(dir_, name, tone).string();
    }
    // Length comes from the WAV header facts: for example, 88200 samples at 44100 Hz is 2.0
    // seconds.
    double seconds_played() {
        const auto facts = testing_support::wav_facts(wav_path_);
        return static_cast<double>(facts.samples) / facts.rate;
    }
    // Measures the dominant frequency over 0.4 seconds of the recording, starting at start
    // seconds.
    double frequency_at(double start) { return testing_support::measured_frequency(wav_path_, start, 0.4); }

    testing_support::TempDir dir_;
    // Initialised from dir_, which works because dir_ is declared, and so constructed, before it.
    std::filesystem::path wav_path_ = dir_ / "heard.wav";
    playback::WavFileDestination wav_{wav_path_};
    testing_support::ScriptedDialogs dialogs_;
    testing_support::RecordingShell shell_;
    testing_support::CountingEventPump pump_;
    testing_support::MemorySettingsStore settings_;
    std::unique_ptr<TForm1> window_;
    std::vector<std::string> statuses_;
};

TEST_F(MainWindowPlaybackTest, SelectedEntriesPlayInListOrderAndStopEndsOnlyTheCurrentOne) {
    open_window();
    // The status lines below show each Tone as seconds, pitch in Hz, then bit rate: a is 1 s at
    // 440 Hz and 64 KBps.
    const std::string a = file("a.mp3", {1, 440, 64});
    const std::string b = file("b.mp3", {3, 880, 128});
    const std::string c = file("c.mp3", {1, 1320, 160});
    // Entry 1 is not in the selection {0, 2, 3}, so its missing path is never opened.
    fill({a, "/not/selected.mp3", b, c}, {0, 2, 3});
    bool ran_while_playing = false;
    pump_.on_pending = [&] {
        ran_while_playing = window_->playback_runs();
        if (statuses_.empty() || statuses_.back() != status()) statuses_.push_back(status());
        // As soon as b's status (128 KBps) is showing, Stop is clicked. That ends b while c still
        // plays, which gives about 1 + a moment + 1 seconds, the 2.1 checked below.
        if (status().find("(128 KBps)") != std::string::npos) child<QPushButton>("Button7")->click();
    };
    start();

    EXPECT_TRUE(ran_while_playing);
    EXPECT_EQ(child<QLabel>("Label19")->text().toStdString(), "Playtime: 0:1 min");  // the panel shows a
    ASSERT_GE(statuses_.size(), 3u) << testing::PrintToString(statuses_);
    EXPECT_EQ(statuses_[0], "Playing: 0:00 of 0:01 (64 KBps)");
    EXPECT_EQ(statuses_[1], "Playing: 0:00 of 0:03 (128 KBps)");
    EXPECT_EQ(statuses_[2], "Playing: 0:00 of 0:01 (160 KBps)");
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(child<QPushButton>("Button7")->isHidden());
    EXPECT_FALSE(window_->playback_runs());
    // a in full, a moment of b, c in full.
    EXPECT_NEAR(seconds_played(), 2.1, 0.1);
    EXPECT_NEAR(frequency_at(0.3), 440, 10);
    // Measured 0.6 s before the end, which falls inside c's last second.
    EXPECT_NEAR(frequency_at(seconds_played() - 0.6), 1320, 15);
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowPlaybackTest, AnUndecodableFileIsShownAndTheSequenceGoesOn) {
    open_window();
    const std::string bad = dir_.write("bad.mp3", "no sound in here\n").string();
    fill({bad}, {0});
    start();
    // An undecodable file only writes an exception into the status line; no dialog is shown.
    EXPECT_EQ(status(), "Exception: No MPEG audio frame found in " + bad);

    const std::string a = file("a.mp3", {1, 440});
    const std::string c = file("c.mp3", {1, 1320});
    window_->track_list().clear();
    fill({a, bad, c}, {0, 1, 2});
    record_statuses();
    start();
    // a and c each play 1 s and the bad file adds nothing, so the total is 2 s with 1320 Hz
    // starting at 1 s.
    EXPECT_NEAR(seconds_played(), 2, 0.1);
    EXPECT_NEAR(frequency_at(0.3), 440, 10);
    EXPECT_NEAR(frequency_at(1.3), 1320, 15);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowPlaybackTest, AFileThatCannotBeOpenedEndsTheSequenceInTheErrorDialog) {
    open_window();
    const std::string missing = (dir_ / "missing.mp3").string();
    fill({missing, file("a.mp3", {1, 440})}, {0, 1});
    start();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    // A file that cannot be opened goes to the error dialog instead of the status line, and the
    // sequence stops there.
    EXPECT_EQ(dialogs_.shown[0].text, "Cannot open file " + missing + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(wav_path_));         // the next file did not play
    EXPECT_FALSE(child<QPushButton>("Button7")->isHidden());  // until the next "Sto&p"
}

TEST_F(MainWindowPlaybackTest, WithoutASoundDeviceTheStatusLineSaysSoAndNothingPlays) {
    // Points the device output at a path that does not exist, so opening the sound device fails.
    playback::DeviceDestination no_device("oss", (dir_ / "no-such-device").string());
    open_window(no_device);
    fill({file("a.mp3", {1, 440}), file("c.mp3", {1, 1320})}, {0, 1});
    int pumped = 0;
    pump_.on_pending = [&] { ++pumped; };
    start();
    EXPECT_TRUE(status().starts_with("Exception: No sound device could be opened (tried oss): ")) << status();
    // Nothing was pumped, because playback failed before the first file began.
    EXPECT_EQ(pumped, 0);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_FALSE(window_->playback_runs());
}

TEST_F(MainWindowPlaybackTest, WithTheInternalPlayerOffEachSelectedEntryOpensOnTheDesktop) {
    open_window();
    start();  // an empty list: nothing happens
    EXPECT_TRUE(shell_.opened.empty());
    EXPECT_TRUE(child<QPushButton>("Button7")->isHidden());

    fill({"/music/a.mp3", "/music/b.mp3", "/music/c.mp3"}, {0, 2}, false);
    start();
    // With the internal player off, only the selected entries 0 and 2 go to the shell, in list
    // order.
    EXPECT_EQ(shell_.opened, (std::vector<std::string>{"/music/a.mp3", "/music/c.mp3"}));
    EXPECT_FALSE(child<QPushButton>("Button7")->isHidden());
    EXPECT_FALSE(window_->playback_runs());  // no media player to follow
    EXPECT_FALSE(std::filesystem::exists(wav_path_));
}

TEST_F(MainWindowPlaybackTest, ClosingTheWindowEndsTheWholeSequence) {
    open_window();
    fill({file("a.mp3", {3, 440}), file("c.mp3", {1, 1320})}, {0, 1});
    // Every pumped event clicks JvxSpeedButton4, the button this test uses to close the window, so
    // the first pause in playback closes it.
    pump_.on_pending = [&] { child<QToolButton>("JvxSpeedButton4")->click(); };
    start();
    EXPECT_LT(seconds_played(), 0.5);  // a was cut short and c never started
    EXPECT_FALSE(window_->playback_runs());
}

}  // namespace
