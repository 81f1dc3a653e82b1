// "Play all songs in your external Player" in the window, headless: the
// playlist written into the temporary folder and handed to the desktop.
#include <QAction>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_window.h"
#include "fake_seams.h"
#include "temp_dir.h"

namespace {

using seams::MessageAnswer;
using testing_support::read_file;

// Builds the window directly on the fakes and points TMPDIR at temp_, so each playlist is written
// into a folder the test can read.
class MainWindowExternalPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The earlier TMPDIR is kept, as a value or as absent, so TearDown can set it back or
        // unset it.
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) old_tmpdir_ = old;
        setenv("TMPDIR", temp_.path().c_str(), 1);
        // The window gets the application path app_dir_/"zumarotrackferry" and the fakes. dialogs_
        // records prompts, and shell_ records what was opened and in which working folder.
        window_ = std::make_unique<TForm1>(
            app::AppEnvironment{app_dir_ / "zumarotrackferry", {}, dialogs_, shell_, pump_, settings_});
    }
    void TearDown() override {
        if (old_tmpdir_) {
            setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    // Finds the window's action by object name and triggers it, as the menu would.
    void trigger(const char* name) { window_->findChild<QAction*>(QString::fromUtf8(name))->trigger(); }

    testing_support::TempDir app_dir_;
    testing_support::TempDir temp_;
    std::optional<std::string> old_tmpdir_;
    testing_support::ScriptedDialogs dialogs_;
    testing_support::RecordingShell shell_;
    testing_support::CountingEventPump pump_;
    testing_support::MemorySettingsStore settings_;
    std::unique_ptr<TForm1> window_;
};

TEST_F(MainWindowExternalPlayerTest, TwoHandOffsInARowGetTheNextFreeName) {
    // The second path holds UTF-8 bytes; they are expected unchanged in the file, one CRLF-ended
    // line per entry after the two header lines.
    window_->track_list().append(std::vector<std::string>{"/music/a b.mp3", "/music/caf\xC3\xA9.mp3"});
    trigger("PlayallsongsinyourexternalPlayer1");
    // The second hand-off finds playlist.m3u still there, so it writes playlist-1.m3u with the
    // same contents instead of overwriting it.
    trigger("PlayallsongsinyourexternalPlayer1");

    const auto first = temp_ / "playlist.m3u";
    const auto second = temp_ / "playlist-1.m3u";
    EXPECT_EQ(shell_.opened, (std::vector<std::string>{first.string(), second.string()}));
    EXPECT_EQ(shell_.working_folders, (std::vector<std::string>{temp_.path().string(), temp_.path().string()}));
    const std::string expected =
        "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n/music/a b.mp3\r\n/music/caf\xC3\xA9.mp3\r\n";
    EXPECT_EQ(read_file(first), expected);
    EXPECT_EQ(read_file(second), expected);
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MainWindowExternalPlayerTest, ANameWithALineBreakIsLeftOutAndTheUserTold) {
    // The path with "\n" would split into two playlist lines, so it is dropped. The other entry is
    // still written and the playlist is still opened.
    window_->track_list().append(std::vector<std::string>{"/music/a\nb.mp3", "/music/c.mp3"});
    trigger("PlayallsongsinyourexternalPlayer1");
    EXPECT_EQ(read_file(temp_ / "playlist.m3u"), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n/music/c.mp3\r\n");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text,
              "1 file left out of the playlist (a line break in its name would split its line):\r\n/music/a\nb.mp3");
    EXPECT_EQ(shell_.opened.size(), 1u);
}

TEST_F(MainWindowExternalPlayerTest, TheWplHandOffAsksForTheUnicodeFormFirst) {
    // The "&" in the path must be written as "&amp;" in the wpl media element.
    window_->track_list().append(std::string("/music/a&b.mp3"));
    // Answering No to the format question still writes and opens playlist.wpl.
    dialogs_.answers = {MessageAnswer::No};
    trigger("PlayallsongsinyourexternalPlayerWINAMPM3UFormat1");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Want you use the new UNICODE format?\r\nMust be use in the new XP SP2 Player");
    const auto playlist = temp_ / "playlist.wpl";
    EXPECT_EQ(shell_.opened, std::vector<std::string>{playlist.string()});
    EXPECT_NE(read_file(playlist).find("\r\n             <media src=\"/music/a&amp;b.mp3\"/>\r\n"), std::string::npos);
}

TEST_F(MainWindowExternalPlayerTest, AnEmptyListIsHandedOffAsAnEmptyPlaylist) {
    trigger("PlayallsongsinyourexternalPlayer1");
    // With no entries only the two header lines are written, and the playlist is still handed to
    // the shell.
    EXPECT_EQ(read_file(temp_ / "playlist.m3u"), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n");
    EXPECT_EQ(shell_.opened.size(), 1u);
}

TEST_F(MainWindowExternalPlayerTest, APlaylistThatCannotBeWrittenOpensNothing) {
    // TMPDIR is moved to a folder that does not exist, so writing fails, an error prompt is shown
    // and nothing is opened. TearDown still restores the TMPDIR saved in SetUp.
    setenv("TMPDIR", (temp_ / "gone").c_str(), 1);
    trigger("PlayallsongsinyourexternalPlayer1");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    EXPECT_TRUE(shell_.opened.empty());
}

}  // namespace
