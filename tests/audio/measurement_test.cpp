// Loudness measured as EBU R128 defines it, and the gains that follow from it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stop_token>
#include <utility>
#include <vector>

#include "audio/gain_table.h"
#include "audio/measurement.h"
#include "audio/measurement_cache.h"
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
        const auto measured = audio::measure(song, {});
        ASSERT_TRUE(measured) << measured.error();
        EXPECT_NEAR(measured->lufs, -23, within) << song;
        EXPECT_NEAR(measured->peak, amplitude, amplitude * within / 8) << song;
        EXPECT_NEAR(measured->seconds, 5, 0.06) << song;
    }
    const auto unmeasured = audio::measure(dir.write("silence.mp3", "no audio here"), {});
    EXPECT_FALSE(unmeasured);
    EXPECT_FALSE(unmeasured.error().empty());
}

// Each song measured once: what a cache keeps is not measured again. A
// read-only cache (a dry run's) measures what it must and writes nothing; a
// stop ends the measuring stopped, with what was measured before it kept.
TEST(LoudnessGainTable, SongsAreMeasuredOnceAndKeptOnlyWhereTheCacheIsWritten) {
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    testing_support::TempDir dir;
    std::vector<std::string> songs;
    for (const double amplitude : {0.05, 0.2, 0.5}) {
        const std::string name = std::to_string(songs.size()) + ".flac";
        songs.push_back(
            testing_support::make_ffmpeg_song(dir, {name, "flac", 1, 44'100, 2, false, amplitude}).string());
    }
    const std::filesystem::path file = dir / "cache/loudness";
    const devices::LoudnessRule track{devices::LoudnessMode::Track};
    std::vector<std::pair<std::size_t, std::size_t>> told;  // measured, total
    const auto tell = [&](std::size_t measured, std::size_t total) { told.emplace_back(measured, total); };
    const auto pass = [&](audio::CacheUse use, std::stop_source stop,
                          const audio::MeasureProgress& progress) {
        told.clear();
        audio::MeasurementCache cache(file, use);
        return audio::gain_table(songs, track, cache, stop.get_token(), progress);
    };

    std::stop_source before;
    before.request_stop();
    EXPECT_TRUE(pass(audio::CacheUse::ReadWrite, before, tell).stopped());
    EXPECT_FALSE(std::filesystem::exists(file)) << "stopped before a song was measured";

    const auto dry = pass(audio::CacheUse::ReadOnly, {}, tell);
    ASSERT_TRUE(dry) << dry.error();
    EXPECT_EQ(dry->size(), songs.size());
    EXPECT_EQ(told.back(), std::pair(songs.size(), songs.size()));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a dry run keeps nothing";

    std::stop_source during;
    const auto broken =
        pass(audio::CacheUse::ReadWrite, during, [&](std::size_t measured, std::size_t total) {
            tell(measured, total);
            if (measured == 1) during.request_stop();
        });
    EXPECT_TRUE(broken.stopped());
    EXPECT_EQ(told.back(), std::pair(std::size_t{1}, songs.size()));

    const auto next = pass(audio::CacheUse::ReadWrite, {}, tell);
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(told.back(), std::pair(songs.size() - 1, songs.size() - 1)) << "the first song was kept";
    for (const std::string& song : songs)
        EXPECT_NEAR(next->at(song).gain_db, dry->at(song).gain_db, 1e-9) << song;

    EXPECT_TRUE(pass(audio::CacheUse::ReadOnly, {}, tell));
    EXPECT_TRUE(told.empty()) << "every song kept: nothing measured";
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
