// The internal player on files made by an encoder: what it decodes is written
// to a WAV file and measured.
#include "playback/mpeg_player.h"

#include <gtest/gtest.h>

#include <thread>

#include "playback/wav_file_output.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using playback::TMPEGPlayer;
using testing_support::Tone;

class MpegPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
    }

    // Polls every 10 ms with no time limit until decoding finishes.
    static void wait_until_ended(const TMPEGPlayer& player) {
        while (player.IsPlaying()) std::this_thread::sleep_for(10ms);
    }

    testing_support::TempDir dir_;
};

TEST_F(MpegPlayerTest, DecodesEachFileInItsOwnFormatAndPitch) {
    // Pairs a tone with the sample count of one MPEG frame, which is the allowed error in the
    // decoded length.
    struct Case {
        Tone tone;
        int samples_per_frame;
    };
    const Case cases[] = {
        {{2, 1000, 128, 2, 44100}, 1152},  // MPEG-1 stereo
        {{2, 1000, 64, 1, 22050}, 576},    // MPEG-2 mono
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tone.channels);
        const auto mp3 = make_tone_mp3(dir_, "tone.mp3", c.tone);
        const auto wav = dir_ / "decoded.wav";
        {
            playback::WavFileDestination destination(wav);
            TMPEGPlayer player;
            player.LoadFile(mp3.string());
            // Loading alone gives the format, the bit rate in bits per second and the length in
            // whole seconds.
            EXPECT_EQ(player.Format(), (audio::WaveFormat{c.tone.rate, c.tone.channels}));
            EXPECT_EQ(player.Bitrate(), c.tone.bitrate_kbps * 1000);
            EXPECT_EQ(player.Length(), 2);
            EXPECT_EQ(player.Position(), 0);
            // The output has to be opened in the loaded file's format before Play is called.
            player.SetOutput(destination.open(player.Format()));
            player.Play();
            EXPECT_TRUE(player.IsPlaying());
            wait_until_ended(player);
            EXPECT_EQ(player.Failure(), std::nullopt);
            EXPECT_EQ(player.Position(), 2);  // the output takes the sound at the pace it is heard
        }
        const auto facts = testing_support::wav_facts(wav);
        EXPECT_EQ(facts.rate, c.tone.rate);
        EXPECT_EQ(facts.channels, c.tone.channels);
        // The sample count may be off by up to one frame from seconds times rate, e.g. 2 × 44100 =
        // 88200 ± 1152 for MPEG-1.
        EXPECT_NEAR(facts.samples, 2 * c.tone.rate, c.samples_per_frame);
        // The decoded pitch must come within 10 Hz of the encoded 1000 Hz tone.
        EXPECT_NEAR(testing_support::measured_frequency(wav, 0.2, 1.5), 1000, 10);
    }
}

TEST_F(MpegPlayerTest, StopEndsDecodingAtOnce) {
    const auto mp3 = make_tone_mp3(dir_, "long.mp3", {10, 440});
    const auto wav = dir_ / "decoded.wav";
    {
        playback::WavFileDestination destination(wav);
        TMPEGPlayer player;
        player.LoadFile(mp3.string());
        player.SetOutput(destination.open(player.Format()));
        player.Play();
        std::this_thread::sleep_for(1100ms);
        // After 1.1 s of real-time playing, the position reads 1 because it counts whole seconds.
        EXPECT_EQ(player.Position(), 1);
        const auto asked = std::chrono::steady_clock::now();
        player.Stop();
        // Stop must return within half a second, leave the player idle and record no failure.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.Failure(), std::nullopt);
    }
    // Fewer than two seconds of samples reach the file, far short of the ten-second tone.
    EXPECT_LT(testing_support::wav_facts(wav).samples, 2 * 44100);
}

TEST_F(MpegPlayerTest, FilesItCannotPlayAreRefusedWithTheReason) {
    TMPEGPlayer player;
    const auto missing = (dir_ / "missing.mp3").string();
    try {
        player.LoadFile(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const playback::FileOpenError& error) {
        // A missing file raises FileOpenError, whose text carries the system's reason.
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + missing + ": No such file or directory");
    }
    // Both an empty file and a text file open but hold no frame, so they raise DecodeError rather
    // than FileOpenError.
    for (const char* bytes : {"", "this is no MPEG audio at all\n"}) {
        const auto file = dir_.write("bad.mp3", bytes).string();
        try {
            player.LoadFile(file);
            ADD_FAILURE() << "an undecodable file loaded";
        } catch (const playback::DecodeError& error) {
            EXPECT_EQ(std::string(error.what()), "No MPEG audio frame found in " + file);
        }
    }
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
