// A damaged song copied for a device is copied as far as it decodes and its
// entry is told damaged: converted for a device that plays only MP3, also when
// the next pass takes the conversion from the cache or finds the copy there;
// measured for loudness, also when the next pass takes the measurement from
// the cache. A whole song is told whole.
#include <gtest/gtest.h>

#include <optional>

#include "audio/song_length.h"
#include "copy/pass.h"
#include "damaged_songs.h"
#include "ffmpeg_songs.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

class DamagedSongCopyTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
    }

    // Runs a pass of `songs` onto `stick` with `rules`, which holds nothing back.
    copy::CopyReport copy_onto(const std::string& stick, const std::vector<std::string>& songs,
                               const devices::TargetRules& rules) {
        fs::create_directories(dir_ / stick);
        copy::PassRequest request{
            .kind = copy::PassKind::CopyAll, .list = {songs, {}}, .target = (dir_ / stick).string()};
        request.rules = rules;
        copy::PassContext context{display_, {}, audio::cache_folders_in(dir_ / "cache")};
        copy::Preparation prepared = copy::prepare_pass(request, context);
        EXPECT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
        std::optional<copy::CopyReport> report =
            copy::run_pass(std::get<copy::PreparedPass>(std::move(prepared)), {}, context);
        EXPECT_TRUE(report);
        return report ? *report : copy::CopyReport{};
    }

    testing_support::TempDir dir_;
    copy::SilentCopyDisplay display_;
};

TEST_F(DamagedSongCopyTest, ACutFlacConvertedForAnMp3PlayerIsCopiedAsFarAsItDecodesAndToldDamaged) {
    const fs::path whole = testing_support::make_ffmpeg_song(dir_, {"whole.flac", "flac", 4});
    const std::string cut = testing_support::cut_song(dir_, "cut.flac", whole).string();
    devices::TargetRules mp3_only;
    mp3_only.plays = devices::PlayedFormats().add(devices::AudioFormat::Mp3);
    mp3_only.conversion = devices::Conversion{};

    const struct {
        const char* stick;
        copy::EntryOutcome outcome;
        bool from_cache;
    } passes[] = {
        {"stick", copy::EntryOutcome::Copied, false},
        {"other stick", copy::EntryOutcome::Copied, true},  // the conversion from the cache
        {"stick", copy::EntryOutcome::Exists, false},       // the copy found there
    };
    std::optional<copy::Damage> first;
    for (const auto& pass : passes) {
        SCOPED_TRACE(std::string(pass.stick) + (pass.from_cache ? ", from the cache" : ""));
        const copy::CopyReport report = copy_onto(pass.stick, {whole.string(), cut}, mp3_only);
        ASSERT_EQ(report.entries.size(), 2u);
        const copy::EntryReport& whole_entry = report.entries[0];
        const copy::EntryReport& cut_entry = report.entries[1];
        EXPECT_EQ(whole_entry.outcome, pass.outcome);
        EXPECT_EQ(whole_entry.damage, std::nullopt);
        ASSERT_EQ(cut_entry.outcome, pass.outcome) << cut_entry.reason;
        EXPECT_EQ(cut_entry.from_cache, pass.from_cache);
        ASSERT_TRUE(cut_entry.damage);
        EXPECT_NE(cut_entry.damage->reason, "");
        // Half the bytes hold less than half the audio: FFmpeg leaves room for tags in front.
        EXPECT_NEAR(cut_entry.damage->decoded_seconds, 1.5, 0.5);
        EXPECT_NEAR(cut_entry.damage->length_seconds, 4, 0.05);
        const auto copied = audio::mp3_seconds(cut_entry.destination, audio::Mp3Count::DecodedSamples, {});
        ASSERT_TRUE(copied) << copied.error();
        EXPECT_NEAR(*copied, cut_entry.damage->decoded_seconds, 0.05);
        if (!first) first = cut_entry.damage;
        EXPECT_EQ(cut_entry.damage->reason, first->reason);
        EXPECT_NEAR(cut_entry.damage->decoded_seconds, first->decoded_seconds, 0.001);
    }
}

TEST_F(DamagedSongCopyTest, AGarbledMp3MeasuredForLoudnessIsToldDamagedAlsoFromTheMeasurementCache) {
    const fs::path whole = testing_support::make_ffmpeg_song(dir_, {"whole.mp3", "libmp3lame", 4});
    const std::string garbled = testing_support::garbled_song(dir_, "garbled.mp3", whole).string();
    devices::TargetRules matched;
    matched.loudness.mode = devices::LoudnessMode::Track;
    for (const char* stick : {"stick", "other stick"}) {
        SCOPED_TRACE(stick);
        const copy::CopyReport report = copy_onto(stick, {whole.string(), garbled}, matched);
        ASSERT_EQ(report.entries.size(), 2u);
        EXPECT_EQ(report.entries[0].damage, std::nullopt);
        ASSERT_EQ(report.entries[1].outcome, copy::EntryOutcome::Copied);
        ASSERT_TRUE(report.entries[1].damage);
        EXPECT_NE(report.entries[1].damage->reason, "");
        EXPECT_LT(report.entries[1].damage->decoded_seconds, 3.9);
        EXPECT_NEAR(report.entries[1].damage->length_seconds, 4, 0.05);
    }
}

// FFmpeg's complaints about a damaged song reach the report, not the console.
TEST_F(DamagedSongCopyTest, FfmpegWritesNothingOnStandardError) {
    const fs::path whole = testing_support::make_ffmpeg_song(dir_, {"whole.flac", "flac", 4});
    const fs::path cut = testing_support::cut_song(dir_, "cut.flac", whole);
    fs::create_directories(dir_ / "stick");
    const auto run =
        testing_support::run_program(testing_support::built_program("trackferry"),
                                     {"copy", "all", "--profile", "car stereo", "--loudness", "track",
                                      "--target", (dir_ / "stick").string(), cut.string()},
                                     dir_.path(), {{"XDG_CACHE_HOME", (dir_ / "cache").string()}});
    EXPECT_TRUE(fs::exists(dir_ / "stick/cut.mp3")) << run.out << run.err;
    // FFmpeg's log lines begin "[flac @ 0x55d0c3a4e2c0]".
    EXPECT_EQ(run.err.find(" @ 0x"), std::string::npos) << run.err;
}

}  // namespace
