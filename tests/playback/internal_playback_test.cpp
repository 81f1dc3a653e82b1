// One file through the internal player with the window's loop: status lines,
// stop requests seen while it plays, and how each kind of failure ends it.
#include "playback/internal_playback.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_seams.h"
#include "playback/device_output.h"
#include "playback/mpeg_player.h"
#include "playback/wav_file_output.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using playback::PlayEnd;

// Minutes are not capped at 60 and the bit rate is divided by 1000 and rounded down: 3725 s shows
// as 62:05 and 320999 as 320. A position past the length is shown unchanged.
TEST(PlayingStatusText, ShowsElapsedTimeLengthAndBitRate) {
    const struct {
        int position, length, bitrate;
        const char* text;
    } cases[] = {
        {7, 185, 128000, "Playing: 0:07 of 3:05 (128 KBps)"},
        {0, 0, 0, "Playing: 0:00 of 0:00 (0 KBps)"},
        {3725, 3600, 320999, "Playing: 62:05 of 60:00 (320 KBps)"},
    };
    for (const auto& c : cases) EXPECT_EQ(playback::playing_status_text(c.position, c.length, c.bitrate), c.text);
}

class InternalPlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
    }

    // Records every status line the player shows, in order, for later checks.
    playback::PlayResult play(const std::filesystem::path& file) {
        return playback_.play(file.string(), [this](const std::string& text) { shown_.push_back(text); });
    }

    testing_support::TempDir dir_;
    // Members are built in declaration order: the folder before the WAV destination inside it, and
    // the destination and pump before the player that refers to them.
    playback::WavFileDestination wav_{dir_ / "out.wav"};
    testing_support::CountingEventPump pump_;
    playback::InternalPlayback playback_{wav_, pump_};
    std::vector<std::string> shown_;
};

TEST_F(InternalPlaybackTest, PlaysToTheEndWithTheStatusLineWhileTheWindowWorks) {
    const auto mp3 = make_tone_mp3(dir_, "one.mp3", {1, 440, 96});
    bool busy_while_playing = false;
    // Runs on each event pump during playback and records whether the player reported itself busy
    // at that moment.
    pump_.on_pending = [&] { busy_while_playing = playback_.busy(); };
    const auto result = play(mp3);
    EXPECT_EQ(result.end, PlayEnd::Ended);
    EXPECT_EQ(result.message, "");
    EXPECT_TRUE(busy_while_playing);
    EXPECT_FALSE(playback_.busy());
    EXPECT_GE(pump_.calls, 10);  // about 20 times a second
    ASSERT_FALSE(shown_.empty());
    // The first status line is shown before any sound has played, so it reads 0:00.
    EXPECT_EQ(shown_.front(), "Playing: 0:00 of 0:01 (96 KBps)");
}

TEST_F(InternalPlaybackTest, AStopRequestEndsTheFileAndASecondStartFindsThePlayerBusy) {
    const auto mp3 = make_tone_mp3(dir_, "long.mp3", {5, 440});
    playback::PlayResult nested;
    pump_.on_pending = [&] {
        // On the third pump, a nested play must return Busy without disturbing the first, and then
        // the stop request ends the first.
        if (pump_.calls != 3) return;
        nested = play(mp3);  // a second "Start" while the first plays
        playback_.request_stop();
    };
    const auto result = play(mp3);
    EXPECT_EQ(result.end, PlayEnd::Stopped);
    EXPECT_EQ(nested.end, PlayEnd::Busy);
    // Stopping ends with a blank status line, which clears the status.
    EXPECT_EQ(shown_.back(), "");
    // Fewer than 44100 samples means under one second at 44.1 kHz, well before the tone's
    // five-second end.
    EXPECT_LT(testing_support::wav_facts(dir_ / "out.wav").samples, 44100);
}

TEST_F(InternalPlaybackTest, PlaysThroughALibraryOutputDevice) {
    // ALSA's null device takes sound on any machine, also one without a sound card.
    playback::DeviceDestination null_device("alsa", "null");
    playback::InternalPlayback on_device(null_device, pump_);
    const auto result = on_device.play(make_tone_mp3(dir_, "one.mp3", {1, 440}).string(), [](const std::string&) {});
    EXPECT_EQ(result.end, PlayEnd::Ended) << result.message;
}

TEST_F(InternalPlaybackTest, EachFailureEndsTheFileItsOwnWay) {
    const auto text_file = dir_.write("notes.mp3", "no sound in here\n");
    const auto undecodable = play(text_file);
    EXPECT_EQ(undecodable.end, PlayEnd::Failed);
    // A file with no audio frame ends as Failed, with the decoder's message prefixed by
    // "Exception: ".
    EXPECT_EQ(undecodable.message, "Exception: No MPEG audio frame found in " + text_file.string());

    // A file that cannot be opened is not the player's to report.
    EXPECT_THROW(play(dir_ / "missing.mp3"), playback::FileOpenError);

    const auto mp3 = make_tone_mp3(dir_, "one.mp3", {1, 440});
    // An OSS device path that does not exist makes the output fail to open.
    playback::DeviceDestination no_device("oss", (dir_ / "no-such-device").string());
    playback::InternalPlayback on_device(no_device, pump_);
    const auto unheard = on_device.play(mp3.string(), [](const std::string&) {});
    // An output that won't open ends as NoOutput, leaves the player free and shows no status line.
    EXPECT_EQ(unheard.end, PlayEnd::NoOutput);
    EXPECT_TRUE(unheard.message.starts_with("Exception: No sound device could be opened (tried oss): "))
        << unheard.message;
    EXPECT_FALSE(on_device.busy());
    EXPECT_TRUE(shown_.empty());
}

}  // namespace
