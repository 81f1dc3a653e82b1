// trackferry copy for a car stereo matches the songs in loudness: the MP3s by
// their frames' global_gain, the converted songs on their samples; album mode
// keeps an album's quiet songs quiet; songs are measured once.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <thread>

#include "audio/measurement.h"
#include "background_program.h"
#include "ffmpeg_songs.h"
#include "program_run.h"
#include "tags/id3v2_tag.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FfmpegSong;
using testing_support::read_file;

// A failed measurement fails the test and yields 0, which then also fails the caller's nearness
// check, so a bad file is reported twice rather than passing.
double lufs_of(const fs::path& song) {
    const auto measured = audio::measure(song, {});
    EXPECT_TRUE(measured) << song << ": " << measured.error();
    return measured ? measured->lufs : 0;
}

// The gain_db the JSON gives the entry of `source`.
double gain_in(const std::string& json, const std::string& source) {
    // `[^}]*` keeps the match inside one JSON object. For example, "source":"…/A1
    // loud.mp3",…,"gain_db":-10.5 captures -10.5. The path is inserted as it is, so its characters
    // are read as regex syntax.
    const std::regex entry("\"source\":\"" + source + "\"[^}]*\"gain_db\":(-?[0-9.]+)");
    std::smatch found;
    EXPECT_TRUE(std::regex_search(json, found, entry)) << source << " in " << json;
    // When no entry matched, the failure is already recorded and 0 is returned.
    return found.empty() ? 0 : std::stod(found[1]);
}

class LoudnessCopyTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        // Each MP3 gets "-b:a 192k" appended after any extra options the caller gives.
        const auto mp3 = [&](const char* name, double amplitude, const char* album,
                             std::vector<std::string> extra = {}) {
            extra.insert(extra.end(), {"-b:a", "192k"});
            FfmpegSong song{name, "libmp3lame", 4, 44'100, 2, false, amplitude, album, extra};
            return testing_support::make_ffmpeg_song(dir_, song).string();
        };
        // Only the loud song carries a ReplayGain tag; the first test checks that the copy drops
        // it while the source keeps it.
        loud_ = mp3("A1 loud.mp3", 0.5, "A", {"-metadata", "REPLAYGAIN_TRACK_GAIN=-7.00 dB"});
        // Album A holds a loud and a quiet MP3, album B a medium MP3 and a quiet FLAC, so album
        // mode is tested both with MP3-only gains and with a conversion in the mix.
        quiet_ = mp3("A2 quiet.mp3", 0.05, "A");
        medium_ = mp3("B1 medium.mp3", 0.15, "B");
        flac_ =
            testing_support::make_ffmpeg_song(dir_, {"B2 quiet.flac", "flac", 4, 44'100, 2, false, 0.05, "B"})
                .string();
    }

    // Extra options go before the four songs, so a test's own extra song paths come first in the
    // list; the target folder is made before the run, and the cache is kept under the temp folder
    // so runs share measurements.
    testing_support::ProgramRun copy(const std::string& stick, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{
            "copy", "all", "--profile", "car stereo", "--json", "--target", (dir_ / stick).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {loud_, quiet_, medium_, flac_});
        fs::create_directories(dir_ / stick);
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path(),
                                            {{"XDG_CACHE_HOME", (dir_ / "cache").string()}});
    }

    fs::path on(const std::string& stick, const std::string& source) const {
        // A copy keeps its file name with ".mp3": "B2 quiet.flac" becomes "B2 quiet.mp3" after
        // conversion, while the MP3 names stay the same.
        return dir_ / stick / fs::path(source).filename().replace_extension(".mp3");
    }

    testing_support::TempDir dir_;
    std::string loud_, quiet_, medium_, flac_;
};

TEST_F(LoudnessCopyTest, EverySongArrivesAtTheTargetLoudness) {
    const auto run = copy("stick");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    for (const std::string& song : {loud_, quiet_, medium_}) {
        // MP3 gains move in 1.5 dB steps, so a copy can miss -18 by up to half a step (0.75), plus
        // 0.05 of margin.
        EXPECT_NEAR(lufs_of(on("stick", song)), -18, 0.8) << song << ": whole steps of 1.5 dB";
        // A zero remainder means each reported gain is a whole number of 1.5 dB steps, for example
        // -10.5 = 7 × -1.5.
        EXPECT_EQ(std::fmod(gain_in(run.out, song), 1.5), 0) << song;
    }
    // The converted song's gain is applied to its samples, not in steps, so its tolerance is much
    // tighter.
    EXPECT_NEAR(lufs_of(on("stick", flac_)), -18, 0.3) << "converted: the gain on the samples";
    EXPECT_NEAR(lufs_of(loud_), -6.3, 0.5) << "the source is never touched";
    // The loud song's ReplayGain would make a player change it again: it is gone.
    tags::TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(on("stick", loud_)), tags::TagResult::Success);
    // The source must still carry the tag, so its absence in the copy's frames comes from the copy
    // and not from the song as made.
    ASSERT_NE(read_file(loud_).find("REPLAYGAIN_TRACK_GAIN"), std::string::npos);
    for (const auto& frame : tag.FrameList)
        EXPECT_EQ(frame.Data.find("REPLAYGAIN"), std::string::npos) << frame.ID << ": " << frame.Data;

    // Already there by the usual rule, and read back against what the copy was meant to hold.
    const auto again = copy("stick", {"--verify"});
    // The second pass copies nothing and reads back all four copies against what each was meant to
    // hold.
    EXPECT_NE(again.out.find(R"("copied":[],)"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find(R"("verified":4,"mismatched":[])"), std::string::npos) << again.out;
}

TEST_F(LoudnessCopyTest, AlbumModeKeepsAnAlbumsQuietSongsQuiet) {
    const auto run = copy("stick", {"--loudness", "album"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    // Both songs of album A must get one identical gain.
    EXPECT_EQ(gain_in(run.out, loud_), gain_in(run.out, quiet_)) << "one gain for album A";
    // Amplitudes 0.05 and 0.5 differ by 20·log10(0.1) = -20 dB; one shared gain keeps that gap on
    // the copies.
    EXPECT_NEAR(lufs_of(on("stick", quiet_)) - lufs_of(on("stick", loud_)), -20, 0.5);
    // The MP3's gain is rounded to a 1.5 dB step while the FLAC's conversion is not, so album B's
    // two gains may differ by up to half a step.
    EXPECT_NEAR(gain_in(run.out, medium_), gain_in(run.out, flac_), 0.75) << "album B, in whole steps or not";
}

// Measured once: a second pass takes the measurements from the cache (here
// one made up, which the gain then follows). A dry run measures but keeps nothing.
TEST_F(LoudnessCopyTest, ASecondPassMeasuresNothing) {
    ASSERT_EQ(copy("stick", {"--dry-run"}).exit_code, 0);
    const fs::path cache = dir_ / "cache/zumarotrackferry/loudness";
    // The cache path is a file; after a dry run it must not exist at all.
    EXPECT_FALSE(fs::exists(cache)) << "a dry run writes nothing";
    ASSERT_EQ(copy("stick").exit_code, 0);
    std::string text = read_file(cache);
    const std::size_t line = text.find(loud_);
    ASSERT_NE(line, std::string::npos) << text;
    // Finds the start of the loud song's line; if that line is the first, `rfind` gives npos, and
    // the +1 wraps it to 0.
    const std::size_t start = text.rfind('\n', line) + 1;
    // Replaces the line's first tab-separated field with -21; against the -18 target, the gain
    // must then come out at +3.
    text.replace(start, text.find('\t', start) - start, "-21");  // the loud song, said to be quiet
    std::ofstream(cache) << text;
    // A fresh stick, so nothing is already there; the dry run must take the loud song's
    // measurement from the cache rather than from the song.
    const auto dry = copy("other stick", {"--dry-run"});
    EXPECT_EQ(gain_in(dry.out, loud_), 3) << dry.out;
}

// A WMA, which the car plays, carries no gain: a step or more from the
// target it is converted to carry one, within a step copied as it is. A
// device whose rules convert nothing gets it as it is, and the report says
// what it would need.
TEST_F(LoudnessCopyTest, ASongWhoseFormatCarriesNoGainIsConvertedOrTold) {
    const auto wma = [&](const char* name, double amplitude) {
        return testing_support::make_ffmpeg_song(dir_, {name, "wmav2", 4, 44'100, 2, false, amplitude})
            .string();
    };
    const std::string whisper = wma("C1 whisper.wma", 0.025);  // about -32 LUFS
    const std::string near = wma("C2 near.wma", 0.12);         // about -18.5 LUFS
    // The converted whisper lands beside the other copies with an ".mp3" name.
    const std::string converted = (dir_ / "stick/C1 whisper.mp3").string();

    const auto dry = copy("stick", {"--dry-run", whisper, near});
    ASSERT_EQ(dry.exit_code, 0) << dry.err;
    // The whisper, far from the target, must be planned as a conversion from WMA with a gain, and
    // its reason must be loudness.
    EXPECT_NE(dry.out.find(R"("action":"convert","from":"WMA","gain_db":)"), std::string::npos) << dry.out;
    EXPECT_NE(
        dry.out.find(R"(,"gain_by":"converted","reason":"loudness","destination":")" + converted + "\""),
        std::string::npos)
        << dry.out;
    // The near song, within a step of the target, must be planned as a plain copy.
    EXPECT_NE(dry.out.find("\"source\":\"" + near + R"(","action":"copy","destination")"), std::string::npos)
        << "within a step: " << dry.out;
    EXPECT_NE(dry.out.find(R"("gain_by":"mp3-frames")"), std::string::npos) << dry.out;

    const auto run = copy("stick", {whisper, near});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NEAR(lufs_of(converted), -18, 0.5);
    // Copied as it is: the copy's bytes equal the source's.
    EXPECT_EQ(read_file(dir_ / "stick/C2 near.wma"), read_file(near));
    EXPECT_NE(run.out.find(R"("not_matched_in_loudness":[])"), std::string::npos) << run.out;

    // A profile that plays MP3 and WMA but converts nothing; `--app-dir` points the program at
    // this file, and the lowercase "plain car" on the command line must still reach it.
    dir_.write("profiles.ini", "[Plain car]\r\nPlays=mp3,wma\r\nConvertTo=none\r\nLoudness=track\r\n");
    fs::create_directories(dir_ / "plain");
    const auto plain = testing_support::run_program(
        testing_support::built_program("trackferry"),
        {"copy", "all", "--profile", "plain car", "--json", "--app-dir", dir_.path().string(), "--target",
         (dir_ / "plain").string(), whisper, near},
        dir_.path(), {{"XDG_CACHE_HOME", (dir_ / "cache").string()}});
    ASSERT_EQ(plain.exit_code, 0) << plain.out << plain.err;
    EXPECT_EQ(read_file(dir_ / "plain/C1 whisper.wma"), read_file(whisper));
    // The list must hold exactly one entry, the whisper, with the gain it would have needed.
    const std::regex told("\"not_matched_in_loudness\":\\[\\{\"source\":\"" + whisper +
                          "\",\"gain_db\":(-?[0-9.]+)\\}\\]");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(plain.out, found, told)) << plain.out;
    // About -18 - (-32) = +14 dB; the 1.5 dB tolerance allows for the rough loudness of the made
    // song.
    EXPECT_NEAR(std::stod(found[1]), 14, 1.5);
    EXPECT_NE(
        plain.err.find("1 song was copied as it is, not matched in loudness:\n" + whisper + " (needs +1"),
        std::string::npos)
        << plain.err;
}

// A kill while gained copies are written leaves no half copy; the next run
// makes them all.
TEST_F(LoudnessCopyTest, AKillDuringGainedCopiesIsMadeGoodByTheNextRun) {
    // No `--json` here; the kill test looks only at files and the exit code.
    std::vector<std::string> args{"copy",       "all",      "--profile",
                                  "car stereo", "--target", (dir_ / "stick").string()};
    for (int n = 0; n < 12; ++n)
        args.push_back(testing_support::make_ffmpeg_song(dir_, {"song " + std::to_string(n) + ".mp3",
                                                                "libmp3lame", 60, 44'100, 2, false, 0.05})
                           .string());
    fs::create_directories(dir_ / "stick");
    testing_support::BackgroundOptions options;
    options.environment = {{"XDG_CACHE_HOME", (dir_ / "cache").string()}};
    {
        testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args,
                                                   options);
        // Polls until the third song's copy appears or the program exits by itself, then kills it
        // mid-pass.
        while (!fs::exists(dir_ / "stick/song 2.mp3") && program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(program.pid(), SIGKILL);
        // The inner scope ends the BackgroundProgram only after the killed process has been waited
        // for.
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(30)));
    }
    const auto again = testing_support::run_program(testing_support::built_program("trackferry"), args,
                                                    dir_.path(), options.environment);
    ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
    std::size_t songs = 0;
    // A non-recursive walk that counts only regular files, so the work folder is not counted,
    // while a leftover temporary file or a duplicate copy at the root would raise the count above
    // 12.
    for (const auto& entry : fs::directory_iterator(dir_ / "stick")) {
        if (!entry.is_regular_file()) continue;
        ++songs;
        EXPECT_NEAR(lufs_of(entry.path()), -18, 0.8) << entry.path();
    }
    EXPECT_EQ(songs, 12u) << "every song once, no temporary file";
}

}  // namespace
