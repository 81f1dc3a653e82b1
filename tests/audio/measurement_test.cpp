// Loudness measured as EBU R128 defines it, and the gains that follow from it.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/gain_table.h"
#include "audio/measurement.h"
#include "ffmpeg_songs.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// A 1 kHz stereo tone at -23 dBFS in both channels reads -23 LUFS (EBU Tech 3341).
TEST(LoudnessMeasurement, AToneAtAKnownLevel) {
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    testing_support::TempDir dir;
    const double amplitude = std::pow(10.0, -23.0 / 20);
    const auto wav =
        testing_support::make_ffmpeg_song(dir, {"tone.wav", "pcm_s16le", 5, 48'000, 2, false, amplitude});
    const auto mp3 = testing_support::make_ffmpeg_song(
        dir, {"tone.mp3", "libmp3lame", 5, 48'000, 2, false, amplitude, {}, {"-b:a", "192k"}});
    // LAME's encoding of a pure tone loses about a quarter of a dB (FFmpeg's own meter reads -23.3 LUFS too).
    for (const auto& [song, within] : {std::pair{wav, 0.1}, {mp3, 0.35}}) {
        std::string error;
        const auto measured = audio::measure(song, error);
        ASSERT_TRUE(measured) << error;
        EXPECT_NEAR(measured->lufs, -23, within) << song;
        EXPECT_NEAR(measured->peak, amplitude, amplitude * within / 8) << song;
        EXPECT_NEAR(measured->seconds, 5, 0.06) << song;
    }
    std::string error;
    EXPECT_FALSE(audio::measure(dir.write("silence.mp3", "no audio here"), error));
    EXPECT_FALSE(error.empty());
}

TEST(LoudnessGain, StepsAreTheNearestUnlessThePeakWouldPassFullScale) {
    const struct {
        double gain_db;
        double peak;
        int steps;           // of 1.5 dB, for an MP3
        double sample_gain;  // dB, for a converted copy
    } cases[] = {
        {4.4, 0.1, 3, 4.4},  // +4.5 dB is nearest
        {4.4, 0.6, 2, 4.4},  // 3 steps would take 0.6 past 1.0; 4.4 dB keeps it below
        {-5, 1.0, -3, -5},   // quieter: never limited
        {0.6, 0.2, 0, 0.6},  // less than half a step
        {6, 0.7, 2, 3.098},  // both limited by the peak
    };
    for (const auto& c : cases) {
        EXPECT_EQ(audio::mp3_steps({c.gain_db, c.peak}), c.steps) << c.gain_db << " " << c.peak;
        EXPECT_NEAR(audio::sample_gain_db({c.gain_db, c.peak}), c.sample_gain, 0.001)
            << c.gain_db << " " << c.peak;
    }
}

}  // namespace
