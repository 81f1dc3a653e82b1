// `trackferry remote` run as a user runs it, against real media players on a
// private bus of the test's own.
#include <gtest/gtest.h>

#include <thread>

#include "media_players.h"
#include "private_session_bus.h"
#include "program_run.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramRun;

const std::string player_interface = "org.mpris.MediaPlayer2.Player";

class RemoteCommandTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
        try {
            bus_ = std::make_unique<testing_support::PrivateSessionBus>(dir_);
        } catch (const std::exception& error) {
            GTEST_SKIP() << error.what();
        }
    }

    ProgramRun remote(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "remote");
        return testing_support::run_program(testing_support::built_program("trackferry"), arguments, dir_.path(),
                                            {{"DBUS_SESSION_BUS_ADDRESS", bus_->address()}});
    }

    std::string wait_for(const testing_support::TestPlayer& player, const std::string& property,
                         const std::string& expected) {
        std::string value;
        for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
            value = bus_->property(player.bus_name, player_interface, property);
            if (value == expected) break;
            std::this_thread::sleep_for(50ms);
        }
        return value;
    }

    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::PrivateSessionBus> bus_;
};

TEST_F(RemoteCommandTest, BadArgumentsAndAnEmptyBusExitWithTwo) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"fly"}, {"seek"}, {"seek", "soon"}, {"seek", "5", "6"}, {"volume", "sideways"},
          {"status", "--loud"}}) {
        const ProgramRun run = remote(arguments);
        EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
    for (const char* action : {"status", "stop", "tracks"}) {
        const ProgramRun run = remote({action});
        EXPECT_EQ(run.exit_code, 2) << action;
        EXPECT_EQ(run.err, "trackferry remote: no media player on the session bus\n");
    }
}

TEST_F(RemoteCommandTest, StatusSeekVolumeAndStopOnMpv) {
    const auto song = make_tone_mp3(dir_, "song.mp3", {20, 440});
    const auto mpv = testing_support::start_mpv(*bus_, dir_, {"--start=5", "--pause=yes", song.string()});
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;
    wait_for(mpv, "Position", "4999999");

    const ProgramRun status = remote({"status"});
    EXPECT_EQ(status.exit_code, 0) << status.err;
    EXPECT_TRUE(status.out.starts_with("Player: mpv\nPlaybackStatus: Paused\nPosition: 5000\nLength: 20"))
        << status.out;
    EXPECT_TRUE(status.out.ends_with("\nBitrate: 0\nPlaying : 0:00:05 of 0:00:20 (0 KBps) -> 0:00:15\n")) << status.out;
    const ProgramRun json = remote({"status", "--json"});
    EXPECT_TRUE(json.out.starts_with("{\"player\":\"mpv\",\"playback_status\":\"Paused\",\"position_ms\":5000,"))
        << json.out;

    EXPECT_EQ(remote({"seek", "-3"}).exit_code, 0);
    EXPECT_EQ(wait_for(mpv, "Position", "1999999"), "1999999");
    EXPECT_EQ(remote({"volume", "down"}).exit_code, 0);
    EXPECT_EQ(wait_for(mpv, "Volume", "0.95"), "0.95");
    EXPECT_EQ(remote({"stop"}).exit_code, 0);
    EXPECT_EQ(wait_for(mpv, "PlaybackStatus", "\"Stopped\""), "\"Stopped\"");
    const ProgramRun tracks = remote({"tracks", "--json"});
    EXPECT_EQ(tracks.exit_code, 0);
    EXPECT_EQ(tracks.out, "[]\n");
}

TEST_F(RemoteCommandTest, TracksListsVlcsPlaylistAsTheImportWouldAddIt) {
    const auto first = make_tone_mp3(dir_, "a.mp3", {1, 440});
    const auto second = make_tone_mp3(dir_, "b c.mp3", {1, 660});
    const auto vlc =
        testing_support::start_vlc(*bus_, dir_, {first.string(), second.string(), "http://radio.invalid/stream"});
    if (!vlc.program) GTEST_SKIP() << vlc.skip_reason;

    const ProgramRun lines = remote({"tracks"});
    EXPECT_EQ(lines.exit_code, 0) << lines.err;
    EXPECT_EQ(lines.out, first.string() + "\n" + second.string() + "\nhttp://radio.invalid/stream\n");
    const ProgramRun json = remote({"tracks", "--json"});
    EXPECT_EQ(json.out, "[\"" + first.string() + "\",\"" + second.string() + "\",\"http://radio.invalid/stream\"]\n");
}

}  // namespace
