// `trackferry remote` run as a user runs it, against real media players on a
// private bus of the test's own.
#include <gtest/gtest.h>

#include "media_players.h"
#include "program_run.h"
#include "sound_files.h"

namespace {

using testing_support::ProgramRun;

// Each test runs the built trackferry against the fixture's own bus through the session bus
// address, so the program sees only the players that the test starts on that bus.
class RemoteCommandTest : public testing_support::MediaPlayerTest {
protected:
    // Puts the "remote" subcommand in front of the given arguments and runs the program in the
    // fixture's folder with DBUS_SESSION_BUS_ADDRESS set to the fixture's bus. For example,
    // {"seek", "-3"} runs as `trackferry remote seek -3`.
    ProgramRun remote(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "remote");
        return testing_support::run_program(testing_support::built_program("trackferry"), arguments, dir_.path(),
                                            {{"DBUS_SESSION_BUS_ADDRESS", bus_->address()}});
    }

};

// The bus holds no player in either loop, yet the malformed lists exit 2 rather than 3, so
// argument errors win over the empty bus. They also print nothing on standard output and something
// on standard error.
TEST_F(RemoteCommandTest, BadArgumentsExitWithTwoAndAnEmptyBusWithThree) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"fly"}, {"seek"}, {"seek", "soon"}, {"seek", "5", "6"}, {"volume", "sideways"},
          {"status", "--loud"}}) {
        // The loop variable is a const reference into the braced list of vectors, so each case is
        // a whole argument list, including the empty one.
        const ProgramRun run = remote(arguments);
        EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
    for (const char* action : {"status", "stop", "tracks"}) {
        const ProgramRun run = remote({action});
        EXPECT_EQ(run.exit_code, 3) << action;
        EXPECT_EQ(run.err, "trackferry remote: no media player on the session bus\n");
    }
}

// mpv starts paused 5 s into a 20 s file. The trailing status line shows 0:00:15 remaining, which
// is 20 minus 5.
TEST_F(RemoteCommandTest, StatusSeekVolumeAndStopOnMpv) {
    const auto mpv = start_paused_mpv();
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;

    const ProgramRun status = remote({"status"});
    EXPECT_EQ(status.exit_code, 0) << status.err;
    EXPECT_TRUE(status.out.starts_with("Player: mpv\nPlaybackStatus: Paused\nPosition: 5000\nLength: 20"))
        << status.out;
    EXPECT_TRUE(status.out.ends_with("\nBitrate: 128\nPlaying : 0:00:05 of 0:00:20 (128 KBps) -> 0:00:15\n")) << status.out;
    const ProgramRun json = remote({"status", "--json"});
    EXPECT_TRUE(json.out.starts_with("{\"player\":\"mpv\",\"playback_status\":\"Paused\",\"position_ms\":5000,"))
        << json.out;

    // The seek amount is relative: from the 5 s position, -3 should leave the player near 2 s.
    EXPECT_EQ(remote({"seek", "-3"}).exit_code, 0);
    EXPECT_EQ(position_near(mpv, 2), 2);
    // The changes are read back from the player's own properties, not from trackferry's output, so
    // these lines check what reached mpv.
    EXPECT_EQ(remote({"volume", "down"}).exit_code, 0);
    EXPECT_EQ(wait_for(mpv, "Volume", "0.95"), "0.95");
    EXPECT_EQ(remote({"stop"}).exit_code, 0);
    EXPECT_EQ(wait_for(mpv, "PlaybackStatus", "\"Stopped\""), "\"Stopped\"");
    // mpv refuses the track list; the command ends right after that refusal,
    // which must leave nothing on the console (it once did, now and then).
    for (int run = 0; run < 8; ++run) {
        // The tracks action runs eight times because the stray console output came only now and
        // then, and a single run could pass by chance.
        const ProgramRun tracks = remote({"tracks", "--json"});
        EXPECT_EQ(tracks.exit_code, 0);
        EXPECT_EQ(tracks.out, "[]\n");
        EXPECT_EQ(tracks.err, "");
    }
}

// The entries must come out in the same order and the same form that vlc_playlist gives: one per
// line, or as a JSON array of strings.
TEST_F(RemoteCommandTest, TracksListsVlcsPlaylistAsTheImportWouldAddIt) {
    const auto vlc = start_vlc_with_playlist();
    if (!vlc.program) GTEST_SKIP() << vlc.skip_reason;

    const std::vector<std::string> entries = vlc_playlist();
    const ProgramRun lines = remote({"tracks"});
    EXPECT_EQ(lines.exit_code, 0) << lines.err;
    EXPECT_EQ(lines.out, entries[0] + "\n" + entries[1] + "\n" + entries[2] + "\n");
    const ProgramRun json = remote({"tracks", "--json"});
    EXPECT_EQ(json.out, "[\"" + entries[0] + "\",\"" + entries[1] + "\",\"" + entries[2] + "\"]\n");
}

}  // namespace
