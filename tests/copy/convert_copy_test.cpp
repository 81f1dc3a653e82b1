// trackferry copy for a car stereo, which plays MP3 and WMA: the other songs
// arrive as MP3s converted once, kept in the user's cache, and a re-run over
// the stick converts nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "../formats/wav_fixtures.h"
#include "../tags/jpeg_fixtures.h"
#include "background_program.h"
#include "ffmpeg_songs.h"
#include "platform/file_copy.h"
#include "platform/safe_file_writer.h"
#include "program_run.h"
#include "sound_files.h"
#include "tags/id3v2_tag.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

class ConvertCopyTest : public testing::Test {
protected:
    void SetUp() override {
        for (const std::string& missing : {testing_support::ffmpeg_missing(), testing_support::sound_tools_missing()})
            if (!missing.empty()) GTEST_SKIP() << missing;
        flac_ = testing_support::make_ffmpeg_song(dir_, {"01 Tone.flac", "flac", 2, 44'100, 2, true}).string();
        opus_ = testing_support::make_ffmpeg_song(dir_, {"02 Tone.opus", "libopus", 2, 48'000}).string();
        mp3_ = testing_support::make_tone_mp3(dir_, "03 Tone.mp3", {}).string();
        wma_ = testing_support::make_ffmpeg_song(dir_, {"04 Tone.wma", "wmav2", 2}).string();
    }

    testing_support::ProgramRun trackferry(std::vector<std::string> args) const {
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path(),
                                            {{"XDG_CACHE_HOME", (dir_ / "cache").string()}});
    }

    testing_support::ProgramRun copy(const std::string& stick, std::vector<std::string> extra = {}) const {
        // Loudness apart: the copies are the conversions themselves.
        std::vector<std::string> args{"copy", "with-playlist", "--profile", "car stereo", "--loudness", "off", "--json",
                                      "--target", (dir_ / stick).string(), "--playlist",
                                      (dir_ / stick / "mix.m3u").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        fs::create_directories(dir_ / stick);
        return trackferry(args);
    }

    std::string on(const std::string& stick, const std::string& name) const { return (dir_ / stick / name).string(); }

    testing_support::TempDir dir_;
    std::string flac_, opus_, mp3_, wma_;
};

TEST_F(ConvertCopyTest, SongsTheCarDoesNotPlayArriveAsMp3sConvertedOnce) {
    const auto dry = copy("stick", {"--dry-run", flac_, opus_, mp3_, wma_});
    ASSERT_EQ(dry.exit_code, 0) << dry.err;
    EXPECT_NE(dry.out.find(R"("action":"convert","from":"FLAC","destination":")" + on("stick", "01 Tone.mp3")),
              std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find(R"("action":"convert","from":"Opus","destination":")" + on("stick", "02 Tone.mp3")),
              std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find(R"("action":"copy","destination":")" + on("stick", "04 Tone.wma")), std::string::npos)
        << "the car plays WMA";
    EXPECT_NE(dry.out.find("converted from FLAC to MP3 V2"), std::string::npos) << dry.out;

    const auto first = copy("stick", {flac_, opus_, mp3_, wma_});
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_NE(first.out.find(R"("converted":[{"source":")" + flac_ + R"(","destination":")" + on("stick", "01 Tone.mp3") +
                             R"(","from":"FLAC"},{"source":")" + opus_),
              std::string::npos) << first.out;
    EXPECT_NE(first.out.find(R"("from_cache":0)"), std::string::npos);
    EXPECT_EQ(read_file(on("stick", "mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n01 Tone.mp3\r\n"
                                                 "02 Tone.mp3\r\n03 Tone.mp3\r\n04 Tone.wma\r\n");
    // The copy keeps its source's time, as every copy does.
    EXPECT_EQ(platform::file_stamp(on("stick", "01 Tone.mp3"))->modified, platform::file_stamp(flac_)->modified);

    // Another stick: from the cache, and the room it needs is known from there.
    std::uintmax_t needed = 0;
    for (const char* name : {"01 Tone.mp3", "02 Tone.mp3", "03 Tone.mp3", "04 Tone.wma"})
        needed += fs::file_size(on("stick", name));
    const auto planned = copy("other stick", {"--dry-run", flac_, opus_, mp3_, wma_});
    EXPECT_NE(planned.out.find(R"("space":{"needed":)" + std::to_string(needed) + ","), std::string::npos)
        << planned.out;
    const auto second = copy("other stick", {flac_, opus_, mp3_, wma_});
    EXPECT_NE(second.out.find(R"("from_cache":2)"), std::string::npos) << second.out;
    EXPECT_EQ(read_file(on("other stick", "01 Tone.mp3")), read_file(on("stick", "01 Tone.mp3")));

    // A re-run over the first stick converts and copies nothing, with the cache and without it.
    for (const bool cleared : {false, true}) {
        if (cleared) {
            ASSERT_EQ(trackferry({"cache", "--clear"}).exit_code, 0);
        }
        const auto again = copy("stick", {flac_, opus_, mp3_, wma_});
        EXPECT_EQ(again.exit_code, 0) << again.out;
        EXPECT_NE(again.out.find(R"("copied":[],)"), std::string::npos) << cleared << again.out;
        EXPECT_NE(again.out.find(R"("converted":[],)"), std::string::npos) << cleared << again.out;
        // Read back: against the cached conversion, or without one, as an MP3 that decodes.
        const auto verified = copy("stick", {"--verify", flac_, opus_, mp3_, wma_});
        EXPECT_NE(verified.out.find(R"("verified":4,"mismatched":[])"), std::string::npos) << verified.out;
    }
    EXPECT_EQ(trackferry({"cache", "--json"}).out,
              R"({"folder":")" + (dir_ / "cache/zumarotrackferry/converted").string() +
                  R"(","files":0,"bytes":0,"limit":4294967296})" + "\n");
}

// A song whose headers read but which no decoder takes (a WAV of a codec
// nobody knows) fails; a ".flac" no reader takes for a song is no song to
// convert: it is copied as it is.
TEST_F(ConvertCopyTest, ASongThatCannotBeDecodedFailsAndTheOthersArrive) {
    using namespace wav_fixtures;
    const std::string unknown_codec =
        le16(0x9999) + le16(2) + le32(44'100) + le32(176'400) + le16(4) + le16(16);
    const std::string broken = dir_.write("05 Broken.wav", riff(chunk("fmt ", unknown_codec) +
                                                                chunk("data", std::string(4000, 'U'))))
                                   .string();
    const std::string no_song = dir_.write("06 No song.flac", "fLaC, and nothing a decoder can use").string();
    const auto run = copy("stick", {flac_, broken, no_song, mp3_});
    EXPECT_EQ(run.exit_code, 3) << run.out;
    EXPECT_NE(run.out.find(R"("failed":[{"source":")" + broken + R"(","reason":")"), std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(on("stick", "05 Broken.mp3")));
    EXPECT_EQ(read_file(on("stick", "06 No song.flac")), read_file(no_song));
    EXPECT_TRUE(fs::exists(on("stick", "01 Tone.mp3")));
    EXPECT_TRUE(fs::exists(on("stick", "03 Tone.mp3")));
}

// A kill while songs are converted leaves nothing half made on the stick or
// in the cache; the next run makes every copy.
TEST_F(ConvertCopyTest, AKillDuringTheConversionsIsMadeGoodByTheNextRun) {
    std::vector<std::string> songs;
    for (int n = 0; n < 8; ++n)
        songs.push_back(
            testing_support::make_ffmpeg_song(dir_, {"long " + std::to_string(n) + ".wav", "pcm_s16le", 30}).string());
    fs::create_directories(dir_ / "stick");
    std::vector<std::string> args{"copy",       "all", "--profile", "car stereo", "--loudness", "off",
                                  "--target", (dir_ / "stick").string()};
    args.insert(args.end(), songs.begin(), songs.end());
    {
        testing_support::BackgroundOptions options;
        options.environment = {{"XDG_CACHE_HOME", (dir_ / "cache").string()}};
        testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args, options);
        while (!fs::exists(dir_ / "stick/long 1.mp3") && program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(program.pid(), SIGKILL);
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(30)));
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "stick")) {
        if (entry.is_regular_file() && entry.path().parent_path().filename() != ".trackferry") {
            EXPECT_EQ(entry.path().extension(), ".mp3") << entry.path();
        }
    }
    const auto again = trackferry(args);
    ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
    for (int n = 0; n < 8; ++n) EXPECT_TRUE(fs::exists(dir_ / ("stick/long " + std::to_string(n) + ".mp3"))) << n;
    for (const auto& entry : fs::directory_iterator(dir_ / "cache/zumarotrackferry/converted"))
        EXPECT_FALSE(platform::is_temporary_name(entry.path().filename().string()))
            << "no temporary file left: " << entry.path();
}

// A cache entry cut short or emptied never reaches a stick: a good copy
// stays, and one without a whole entry to compare with is read back by its length.
TEST_F(ConvertCopyTest, ADamagedCacheEntryNeverReachesTheStick) {
    ASSERT_EQ(copy("stick", {flac_}).exit_code, 0);
    const std::string copied = on("stick", "01 Tone.mp3");
    const std::string good = read_file(copied);
    fs::path entry;
    for (const auto& file : fs::directory_iterator(dir_ / "cache/zumarotrackferry/converted"))
        if (file.path().extension() == ".mp3") entry = file.path();
    const auto cut = [](const fs::path& file, std::uintmax_t size) {
        const auto time = fs::last_write_time(file);
        fs::resize_file(file, size);
        fs::last_write_time(file, time);
    };

    // With --update a cut entry replaces nothing: the good copy is there already.
    cut(entry, fs::file_size(entry) / 2);
    const auto update = copy("stick", {"--update", "--verify", flac_});
    EXPECT_EQ(update.exit_code, 0) << update.out;
    EXPECT_NE(update.out.find(R"("copied":[],)"), std::string::npos) << update.out;
    EXPECT_NE(update.out.find(R"("verified":1,"mismatched":[])"), std::string::npos) << update.out;
    EXPECT_TRUE(read_file(copied) == good) << "the good copy stays";

    // Emptied, it is converted anew for another stick, and replaced.
    cut(entry, 0);
    const auto other = copy("other stick", {"--verify", flac_});
    EXPECT_NE(other.out.find(R"("from_cache":0)"), std::string::npos) << "converted anew: " << other.out;
    EXPECT_NE(other.out.find(R"("verified":1,"mismatched":[])"), std::string::npos) << other.out;
    EXPECT_TRUE(read_file(on("other stick", "01 Tone.mp3")) == good);
    EXPECT_TRUE(read_file(entry) == good) << "the entry replaced";

    // With no whole entry to compare with, a cut copy on the stick is no copy
    // of the song: it is kept and told, and with --update converted anew.
    cut(entry, fs::file_size(entry) / 2);
    cut(copied, good.size() / 2);
    const auto verify = copy("stick", {"--verify", flac_});
    EXPECT_NE(verify.exit_code, 0);
    EXPECT_NE(verify.out.find(R"("verified":0,"mismatched":[])"), std::string::npos) << verify.out;
    EXPECT_NE(verify.out.find(R"(01 Tone.mp3","reason":"differs"})"), std::string::npos) << verify.out;
    EXPECT_EQ(read_file(copied).size(), good.size() / 2) << "kept as it is";
    const auto renewed = copy("stick", {"--update", "--verify", flac_});
    EXPECT_EQ(renewed.exit_code, 0) << renewed.out;
    EXPECT_NE(renewed.out.find(R"("verified":1,"mismatched":[])"), std::string::npos) << renewed.out;
    EXPECT_TRUE(read_file(copied) == good);
}

TEST_F(ConvertCopyTest, ClearingLeavesALinkedCacheFolderAlone) {
    const fs::path entry = dir_.write("elsewhere/0123456789abcdef.mp3", "looks like an entry");
    fs::create_directories(dir_ / "cache/zumarotrackferry");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "cache/zumarotrackferry/converted");
    const auto cleared = trackferry({"cache", "--clear"});
    EXPECT_EQ(cleared.exit_code, 3);
    EXPECT_EQ(cleared.err, "trackferry: " + (dir_ / "cache/zumarotrackferry/converted").string() +
                               ": it or the folder holding it is a symbolic link; nothing was removed\n");
    EXPECT_EQ(read_file(entry), "looks like an entry");
}

// ALAC is a word of its own: a device that plays it takes a lossless M4A as
// it is, and an AAC one in the same container is still converted.
TEST_F(ConvertCopyTest, ADeviceThatPlaysAlacTakesItAsItIsAndConvertsAac) {
    const std::string alac = testing_support::make_ffmpeg_song(dir_, {"05 Lossless.m4a", "alac"}).string();
    const std::string aac = testing_support::make_ffmpeg_song(dir_, {"06 Lossy.m4a", "aac"}).string();
    dir_.write("profiles.ini", "[Alac car]\r\nPlays=mp3,alac\r\nConvertTo=mp3\r\nLoudness=off\r\n");
    fs::create_directories(dir_ / "stick");
    const auto run = trackferry({"copy", "all", "--profile", "alac car", "--json", "--app-dir",
                                 dir_.path().string(), "--target", (dir_ / "stick").string(), alac, aac});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(read_file(on("stick", "05 Lossless.m4a")), read_file(alac));
    EXPECT_NE(run.out.find(R"("destination":")" + on("stick", "06 Lossy.mp3") + R"(","from":"AAC"})"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(on("stick", "05 Lossless.mp3")));
}

// The car shows baseline JPEGs of at most 500 pixels: a PNG cover becomes
// one in a fresh conversion and in one taken from the cache, and the
// album's Folder.jpg is made one beside the songs.
TEST_F(ConvertCopyTest, CoversAndFolderArtBecomeBaselineJpegsAtTheCarsSize) {
    const std::string covered =
        testing_support::make_ffmpeg_song(
            dir_, {"07 Covered.m4a", "aac", 2, 44'100, 2, true, 0, {}, {}, "cover.png", "800x600"})
            .string();
    dir_.write("Folder.jpg", jpeg_fixtures::two_colour_jpeg(800, 600, jpeg_fixtures::Kind::Progressive));
    const auto picture_in = [&](const std::string& stick) {
        tags::TID3v2Tag tag;
        EXPECT_EQ(tag.ReadFromBytes(read_file(on(stick, "07 Covered.mp3"))), tags::TagResult::Success);
        std::string picture;
        tag.GetPicture(picture, u"");
        return picture;
    };
    const auto expect_baseline_500 = [](const std::string& jpeg, const std::string& what) {
        ASSERT_FALSE(jpeg.empty()) << what;
        EXPECT_EQ(jpeg_fixtures::frame_marker(jpeg), 0xC0) << what;
        const jpeg_fixtures::Decoded picture = jpeg_fixtures::decode(jpeg);
        EXPECT_EQ(picture.width, 500) << what;
        EXPECT_EQ(picture.height, 375) << what;
    };
    for (const auto& [stick, from_cache] : {std::pair{"stick", 0}, std::pair{"other stick", 1}}) {
        fs::create_directories(dir_ / stick);
        const auto run = trackferry({"copy", "all", "--profile", "car stereo", "--loudness", "off", "--json",
                                     "--target", (dir_ / stick).string(), covered});
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(R"("from_cache":)" + std::to_string(from_cache)), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(R"("pictures_left_out":[])"), std::string::npos) << run.out;
        expect_baseline_500(picture_in(stick), std::string(stick) + ": cover");
        expect_baseline_500(read_file(on(stick, "Folder.jpg")), std::string(stick) + ": Folder.jpg");
    }
}

}  // namespace
