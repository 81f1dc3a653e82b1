// trackferry copy --profile as a user runs it: the copies read back with our
// own tag layer, the playlist's bytes, and the library left as it was.
#include <gtest/gtest.h>

#include <map>

#include "../tags/id3v2_fixtures.h"
#include "../tags/jpeg_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "program_run.h"
#include "seams/error_reporter.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace id3v2_fixtures;
using namespace std::string_literals;
using testing_support::read_file;

// MPEG frames, which the summaries need to read the tags, and then bytes that
// differ from position to position, so a shifted or cut copy shows.
const std::string song_audio = mpeg_fixtures::cbr_frames(6) + audio(3000);

// A 2.4 tag with a recording time, text beyond Latin-1 and, when asked, a large progressive cover.
std::string song(const std::string& title, bool with_cover = true) {
    // The APIC body follows the ID3v2 picture layout: MIME type, a NUL, picture type 3 (front
    // cover), then an empty description ending in a NUL. A 1200×900 progressive JPEG is large
    // enough that the profiles that shrink covers or want baseline ones have work to do.
    const std::string cover =
        with_cover ? frame4("APIC", latin1("image/jpeg\0\x03\0"s) +
                                        jpeg_fixtures::two_colour_jpeg(1200, 900, jpeg_fixtures::Kind::Progressive))
                   : "";
    // Encoding byte 3 marks UTF-8 text in ID3v2.4. TDRC exists only in 2.4, so the 2.3 profiles
    // below must carry its year over, which the test checks as Year() == "2001".
    return id3_tag(4,
                   frame4("TIT2", "\x03"s + title) + frame4("TPE1", "\x03" "Björk"s) +
                       frame4("TALB", latin1("Vespertine")) + frame4("TDRC", latin1("2001-08-27")) +
                       frame4("TMOO", latin1("Calm")) + cover,
                   100) +
           song_audio;
}

// Each test starts with two tagged songs under Music/Vespertine and an empty stick folder.
class DeviceProfileCopy : public testing::Test {
protected:
    DeviceProfileCopy() {
        dir_.write("Music/Vespertine/Hidden Place.mp3", song("Hidden Place"));
        dir_.write("Music/Vespertine/Pagan Poetry – Remix für Mädchen, the long version of it.mp3",
                   song("Pagan Poetry"));
        fs::create_directory(dir_ / "stick");
        // Snapshots every library file's bytes and last-write time before any copy runs, so
        // expect_library_untouched can prove the program neither rewrote nor touched them.
        for (const auto& item : fs::recursive_directory_iterator(dir_ / "Music"))
            if (item.is_regular_file()) library_[item.path()] = {read_file(item.path()), fs::last_write_time(item)};
    }

    // Runs the built program as "copy <args> --json --app-dir <temp> <entries>", with each entry
    // made a full path under Music/Vespertine. The tests that define their own profiles write
    // profiles.ini into that same temporary folder.
    testing_support::ProgramRun copy(std::vector<std::string> args, const std::vector<std::string>& entries) {
        args.insert(args.begin(), "copy");
        for (const std::string& extra : {"--json"s, "--app-dir"s, dir_.path().string()}) args.push_back(extra);
        for (const std::string& entry : entries) args.push_back((dir_ / "Music/Vespertine" / entry).string());
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path());
    }

    // Both checks are needed: a rewrite with identical bytes would still change the time, and a
    // restored time would hide changed bytes.
    void expect_library_untouched() const {
        for (const auto& [path, was] : library_) {
            EXPECT_EQ(read_file(path), was.first) << path;
            EXPECT_EQ(fs::last_write_time(path), was.second) << path;
        }
    }

    // The second name is long and holds an en dash and umlauts, so the ASCII, shortening and
    // playlist rules of the profiles each change it.
    const std::vector<std::string> songs = {"Hidden Place.mp3",
                                            "Pagan Poetry – Remix für Mädchen, the long version of it.mp3"};
    // Any complaint the ID3v1 reader reports while parsing a copy fails the test.
    class UnexpectedErrors : public seams::ErrorReporter {
    public:
        void report(std::string_view text) override { ADD_FAILURE() << text; }
    } errors_;
    testing_support::TempDir dir_;
    // Keyed by path: the bytes and last-write time taken in the constructor.
    std::map<fs::path, std::pair<std::string, fs::file_time_type>> library_;
};

TEST_F(DeviceProfileCopy, EachBuiltInProfileMakesCopiesItsDeviceReads) {
    const struct {
        const char* profile;
        // With "Old MP3 player" the name is cut to 28 characters plus ".mp3", 32 in all, and "–",
        // "ü" and "ä" become ASCII.
        const char* second_name;  // the long name as the device gets it
        int version;
        bool id3v1;
        // The expected width of the cover; 1200 means the cover was left at its own size.
        int picture_side;  // 0: no picture
        std::string playlist;
    } cases[] = {
        {"Computer or phone", "Pagan Poetry – Remix für Mädchen, the long version of it.mp3", 4, false, 1200,
         "Vespertine/Hidden Place.mp3\r\nVespertine/Pagan Poetry – Remix für Mädchen, the long version of it.mp3\r\n"},
        {"Car stereo", "Pagan Poetry - Remix fur Madchen, the long version of it.mp3", 3, true, 500,
         "Vespertine\\Hidden Place.mp3\r\nVespertine\\Pagan Poetry - Remix fur Madchen, the long version of it.mp3\r\n"},
        {"Old MP3 player", "Pagan Poetry - Remix fur Mad.mp3", 3, true, 0,
         "Vespertine/Hidden Place.mp3\r\nVespertine/Pagan Poetry - Remix fur Mad.mp3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // The stick is emptied for each profile, so copies left by the previous profile are never
        // found and counted as existing.
        fs::remove_all(dir_ / "stick");
        fs::create_directory(dir_ / "stick");
        // --verify makes the program read every copy back, and an empty "mismatched" array in the
        // JSON output means each copy matched its source.
        const auto run = copy({"by-album", "--target", (dir_ / "stick").string(), "--profile", c.profile, "--verify"},
                              songs);
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\"mismatched\":[]"), std::string::npos) << run.out;

        for (const std::string& name : {"Hidden Place.mp3"s, std::string(c.second_name)}) {
            const std::string copied = read_file(dir_ / "stick/Vespertine" / name);
            tags::TID3v2Tag v2;
            ASSERT_EQ(v2.ReadFromBytes(copied), tags::TagResult::Success) << name;
            EXPECT_EQ(v2.Version, c.version);
            EXPECT_EQ(v2.Artist(), u"Björk");
            // Only the 2.3 profiles are asked for the year, because the year has to be rebuilt
            // from the 2.4-only TDRC frame.
            if (c.version == 3) {
                EXPECT_EQ(v2.Year(), u"2001");
            }
            // The audio bytes arrive as they are, right behind the tag.
            EXPECT_NE(copied.find(song_audio), std::string::npos);
            tags::TID3v1Tag v1(errors_);
            // An ID3v1 tag must be present exactly when the profile asks for one, and absent
            // otherwise.
            EXPECT_EQ(v1.ReadFromBytes(copied) == tags::TagResult::Success, c.id3v1);
            if (c.id3v1) {
                EXPECT_EQ(v1.Artist(), u"Björk");
            }
            std::string picture;
            v2.GetPicture(picture, u"");
            // With no picture there is nothing more to check for this copy, so the loop moves on
            // to the next name.
            if (c.picture_side == 0) {
                EXPECT_TRUE(picture.empty());
                continue;
            }
            ASSERT_FALSE(picture.empty());
            const jpeg_fixtures::Decoded cover = jpeg_fixtures::decode(picture);
            EXPECT_EQ(cover.width, c.picture_side);
            if (c.version == 3) {
                // 0xC0 is the JPEG start-of-frame marker for baseline DCT. The source cover is
                // progressive, so for the 2.3 profiles it must have been re-encoded, not passed
                // through.
                EXPECT_EQ(jpeg_fixtures::frame_marker(picture), 0xC0) << "baseline";
            }
        }
        // By album the playlist lies in the target; its bytes are the device's form.
        const fs::path playlist = dir_ / "stick/playlist.m3u";
        ASSERT_TRUE(fs::exists(playlist));
        const std::string text = read_file(playlist);
        // Only the end of the playlist is compared, so any lines written before the entries do not
        // matter. The entries show the profile's path separator and CRLF line ends.
        EXPECT_TRUE(text.ends_with(c.playlist)) << text;
    }
    // The library is checked once, after all three profiles have copied from it.
    expect_library_untouched();
}

TEST_F(DeviceProfileCopy, AThreeHundredSongAlbumBecomesTwoFoldersForTheCar) {
    const std::string one = song("Any", false);
    std::vector<std::string> entries;
    // All 300 songs share one album, so by album they all go to one folder, which exceeds the car
    // stereo's 255 files per folder.
    for (int n = 1; n <= 300; ++n) {
        const std::string name = "Song " + std::to_string(n) + ".mp3";
        dir_.write("Music/Vespertine/" + name, one);
        entries.push_back(name);
    }
    const auto run = copy({"by-album", "--target", (dir_ / "stick").string(), "--profile", "car stereo"}, entries);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::size_t in_first = 0;
    // Only regular files are counted, so the overflow folder cannot add to the count.
    for (const auto& item : fs::directory_iterator(dir_ / "stick/Vespertine")) in_first += item.is_regular_file();
    EXPECT_EQ(in_first, 255u);
    EXPECT_TRUE(fs::exists(dir_ / "stick/Vespertine (2)/Song 300.mp3"));
    const std::string playlist = read_file(dir_ / "stick/playlist.m3u");
    // The playlist has to follow the split: the line for song 255 points into the first folder and
    // the line for song 256 into the second.
    EXPECT_NE(playlist.find("Vespertine\\Song 255.mp3\r\nVespertine (2)\\Song 256.mp3\r\n"), std::string::npos);

    // Run again: everything is there, nothing is copied twice.
    const auto again = copy({"by-album", "--target", (dir_ / "stick").string(), "--profile", "car stereo"}, entries);
    EXPECT_EQ(again.exit_code, 0) << again.err;
    // On the second run every copy is found at its destination, so the JSON "copied" list is
    // empty.
    EXPECT_NE(again.out.find("\"copied\":[]"), std::string::npos);
}

TEST_F(DeviceProfileCopy, WhatTheDeviceCannotTakeIsCopiedAndToldAfterTheEnd) {
    // A PNG cover cannot become a baseline JPEG; Windows-1252 holds no Japanese.
    dir_.write("Music/Vespertine/png cover.mp3",
               id3_tag(3, frame3("TALB", latin1("Vespertine")) +
                              frame3("APIC", latin1("image/png\0\x03\0"s) + "\x89PNG\r\n\x1a\n"s + audio(200))) +
                   song_audio);
    dir_.write("Music/Vespertine/\u65e5\u672c.mp3", song("Nihon", false));
    // A user profile defined in profiles.ini. It is asked for below as "latin playlist", in lower
    // case, just as "car stereo" is used for the built-in "Car stereo".
    dir_.write("profiles.ini", "[Latin playlist]\r\nPlaylistText=windows-1252\r\nPictures=baseline\r\n");
    const auto run = copy({"by-album", "--target", (dir_ / "stick").string(), "--profile", "latin playlist"},
                          {"png cover.mp3", "\u65e5\u672c.mp3"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string png = (dir_ / "Music/Vespertine/png cover.mp3").string();
    const std::string nihon = (dir_ / "Music/Vespertine/\u65e5\u672c.mp3").string();
    // Both kinds of loss are reported in the JSON as source paths, and neither of them stops the
    // copy: the exit code stays 0.
    EXPECT_NE(run.out.find("\"left_out_of_playlist\":[\"" + nihon + "\"],\"pictures_left_out\":[\"" + png + "\"]"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("1 file was copied without its picture, which could not be made a baseline JPEG:\n" + png),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the playlist's Windows-1252 text cannot hold a character of it):\n" + nihon),
              std::string::npos)
        << run.err;
    tags::TID3v2Tag v2;
    ASSERT_EQ(v2.ReadFromBytes(read_file(dir_ / "stick/Vespertine/png cover.mp3")), tags::TagResult::Success);
    std::string picture;
    v2.GetPicture(picture, u"");
    // The PNG cover is dropped from the copy rather than kept in a form the device cannot read.
    EXPECT_TRUE(picture.empty());
    // A song left out of the playlist is still copied.
    EXPECT_TRUE(fs::exists(dir_ / "stick/Vespertine/\u65e5\u672c.mp3"));
}

TEST_F(DeviceProfileCopy, LimitsItCannotMeetStopTheCopyUnlessTheUserGoesOn) {
    // FolderDepth=0 and TotalFiles=1, while the two songs need two files. The plan fails the limit
    // before anything is written, the exit code is 3 and the stick stays empty.
    dir_.write("profiles.ini", "[Tiny car]\r\nFolderDepth=0\r\nTotalFiles=1\r\n");
    const auto stopped = copy({"by-album", "--target", (dir_ / "stick").string(), "--profile", "tiny car"}, songs);
    EXPECT_EQ(stopped.exit_code, 3);
    EXPECT_NE(stopped.err.find("The copies need 2 files; the device reads at most 1."), std::string::npos)
        << stopped.err;
    EXPECT_TRUE(fs::is_empty(dir_ / "stick"));

    const auto anyway = copy(
        {"by-album", "--target", (dir_ / "stick").string(), "--profile", "tiny car", "--copy-anyway"}, songs);
    EXPECT_EQ(anyway.exit_code, 0) << anyway.err;
    EXPECT_TRUE(fs::exists(dir_ / "stick/Vespertine/Hidden Place.mp3"));

    // An unknown profile ends with exit code 2, and the error names the built-in profiles.
    const auto unknown = copy({"all", "--target", (dir_ / "stick").string(), "--profile", "Walkman"}, songs);
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_NE(unknown.err.find("Car stereo"), std::string::npos) << unknown.err;
}

}  // namespace
