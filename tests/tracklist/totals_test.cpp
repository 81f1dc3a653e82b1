/*
 * Covers the list totals. size_text writes bytes as megabytes with the user's separators, and
 * playtime_text writes seconds as minutes and seconds. compute_totals sums file sizes and MP3
 * playtimes over every entry, with a progress callback that can abort the pass and leave no
 * result. song_count_text takes its pattern from a language file in the app folder, and
 * entry_information gathers tags, playtime and size for one file. The MP3 cases are encoded with
 * lame and are skipped when lame is not installed.
 */
#include "tracklist/totals.h"

#include <gtest/gtest.h>

#include "fake_seams.h"
#include "lame_mp3.h"
#include "temp_dir.h"
#include "tracklist/entry_information.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using tracklist::NumberFormat;

// Thousands separator first and decimal separator second, so 1234 MB is written 1,234.00.
const NumberFormat english{",", "."};

TEST(SizeText, FormatsMegabytesWithTheUsersSeparators) {
    const struct {
        std::int64_t bytes;
        NumberFormat format;
        const char* expected;
    } cases[] = {
        {0, english, "0.00 MB"},
        {1048576, english, "1.00 MB"},
        {4 * 1048576, english, "4.00 MB"},
        {5242, english, "0.00 MB"},
        {1572864, english, "1.50 MB"},
        {std::int64_t{1234} * 1048576, english, "1,234.00 MB"},
        {std::int64_t{1234567} * 1048576 + 524288, english, "1,234,567.50 MB"},
        {std::int64_t{1234} * 1048576, {".", ","}, "1.234,00 MB"},
        {std::int64_t{5} * 1024 * 1048576, english, "5,120.00 MB"},  // beyond 32 bits
    };
    // 5242 bytes is about 0.0050 MB and shows as 0.00. 1234567 MiB plus half a MiB gives .50. 5
    // GiB is 5368709120 bytes, which needs more than 32 bits.
    for (const auto& c : cases) EXPECT_EQ(tracklist::size_text(c.bytes, c.format), c.expected) << c.bytes;
}

TEST(PlaytimeText, MinutesAndSecondsWithoutLeadingZerosOrHours) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:0"}, {45, "0:45"}, {60, "1:0"}, {65, "1:5"}, {3600, "60:0"}, {4000000000, "66666666:40"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(tracklist::playtime_text(seconds), text);
    EXPECT_EQ(tracklist::complete_playtime_text(65), "Complete Playtime: 1:5 min");
    // A zero playtime gives no text at all, and the selected-size text ends with a space.
    EXPECT_EQ(tracklist::complete_playtime_text(0), "");
    EXPECT_EQ(tracklist::selected_size_text(1048576, english), "Complete size selected files: 1.00 MB ");
}

TEST(Totals, CountsEveryEntryAndSumsExistingFiles) {
    TempDir dir;
    testing_support::RecordingErrorReporter errors;
    std::vector<std::string> entries;
    // An empty list still yields totals: the result is empty only when the pass is stopped.
    EXPECT_EQ(tracklist::complete_size_text(tracklist::compute_totals(entries, errors)->size_total, english),
              "Complete Size: 0.00 MB");

    // Each WAV file is exactly 1048576 bytes, so four of them add up to 4.00 MB.
    for (int i = 0; i < 4; ++i) entries.push_back(dir.write_sized("song" + std::to_string(i) + ".wav", 1048576).string());
    EXPECT_EQ(tracklist::complete_size_text(tracklist::compute_totals(entries, errors)->size_total, english),
              "Complete Size: 4.00 MB");

    // The same file twice counts twice; a missing file and a folder count nothing.
    entries.push_back(entries[0]);
    entries.push_back((dir / "missing.mp3").string());
    entries.push_back(dir.path().string());
    const auto totals = tracklist::compute_totals(entries, errors);
    EXPECT_EQ(totals->size_total, 5 * 1048576);
    // WAV files add to the size but add no playtime.
    EXPECT_EQ(totals->playtime_total, 0);  // no MPEG audio among them
    EXPECT_TRUE(errors.reports.empty());
}

TEST(Totals, TheProgressCallbackIsToldEachEntryAndCanStopThePass) {
    TempDir dir;
    testing_support::RecordingErrorReporter errors;
    // The same path five times, so the callback is called once for each position and not once for
    // each distinct file.
    const std::vector<std::string> entries(5, dir.write_sized("a.wav", 10).string());
    std::vector<std::size_t> told;
    const auto stopped = tracklist::compute_totals(entries, errors, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 5u);
        told.push_back(done);
        return done < 3;
    });
    EXPECT_FALSE(stopped.has_value());
    // Returning false after the third entry gives no totals, and the callback is called no
    // further.
    EXPECT_EQ(told, (std::vector<std::size_t>{1, 2, 3}));
}

TEST(Totals, SongCountUsesTheCatalogueText) {
    TempDir app_dir;
    EXPECT_EQ(tracklist::song_count_text(app_dir.path(), 3), "Altogether : 3 songs");
    // With a language file holding Altogether under [MISC], its pattern replaces the built-in
    // English text.
    app_dir.write("language.lng", "[MISC]\nAltogether=Insgesamt: %d Lieder\n");
    EXPECT_EQ(tracklist::song_count_text(app_dir.path(), 2), "Insgesamt: 2 Lieder");
}

class EncodedFiles : public testing::Test {
protected:
    void SetUp() override {
        if (lame_mp3::find_on_path("lame").empty()) GTEST_SKIP() << "lame is not installed";
    }
    // `seconds` of audio at a low rate, quick to encode.
    std::string mp3(const std::string& name, int seconds, std::vector<std::string> tags = {}) {
        // lame's -b 32 sets a 32 kbps bitrate, which together with the 16000 sample rate keeps the
        // files small.
        tags.insert(tags.begin(), {"-b", "32"});
        return lame_mp3::encode_file(dir_.path(), name, seconds, tags, 16000).string();
    }

    TempDir dir_;
    testing_support::RecordingErrorReporter errors_;
};

TEST_F(EncodedFiles, PlaytimesJoinTheSizePass) {
    // The ID3v2-only tag, written ahead of the audio, must not change the 45 seconds measured.
    const std::string long_song = mp3("long.mp3", 45, {"--id3v2-only", "--tt", "Long"});
    const std::string short_song = mp3("short.MP3", 20);
    const std::string sound = dir_.write_sized("sound.wav", 1000).string();

    const auto two = tracklist::compute_totals({long_song, short_song}, errors_);
    EXPECT_EQ(two->playtime_total, 65);
    EXPECT_EQ(tracklist::complete_playtime_text(two->playtime_total), "Complete Playtime: 1:5 min");

    const auto all = tracklist::compute_totals({long_song, short_song, sound, long_song}, errors_);
    // 45 + 20 + 45 = 110 seconds.
    EXPECT_EQ(all->playtime_total, 110);  // the same song twice counts twice, the WAV file nothing
    EXPECT_EQ(all->size_total, static_cast<std::int64_t>(2 * fs::file_size(long_song) + fs::file_size(short_song) + 1000));
    EXPECT_TRUE(errors_.reports.empty());
}

TEST_F(EncodedFiles, InformationOnOneEntry) {
    const auto tag_options = [](const char* kind) {
        // The same tag values are written once as ID3v1 only and once as ID3v2 only, and both must
        // read back alike.
        return std::vector<std::string>{kind,  "--tt", "Title", "--ta", "Artist", "--tl", "Album",
                                        "--ty", "1999", "--tc", "Note",  "--tg", "Rock"};
    };
    const struct {
        std::string file;
        tracklist::EntryInformation expected;
    } cases[] = {
        {mp3("v1.mp3", 7, tag_options("--id3v1-only")), {"Album", "Artist", "Note", "Rock", "Title", "1999", "Playtime: 0:7 min", ""}},
        {mp3("v2.mp3", 7, tag_options("--id3v2-only")), {"Album", "Artist", "Note", "Rock", "Title", "1999", "Playtime: 0:7 min", ""}},
        // No tags: the file name is the title, and the four empty year bytes show as nothing.
        {mp3("plain.mp3", 7), {"", "", "", "", "plain.mp3", "", "Playtime: 0:7 min", ""}},
    };
    for (const auto& c : cases) {
        const tracklist::EntryInformation shown = tracklist::entry_information(c.file, errors_, english);
        EXPECT_EQ(shown.album, c.expected.album) << c.file;
        EXPECT_EQ(shown.artist, c.expected.artist) << c.file;
        EXPECT_EQ(shown.comment, c.expected.comment) << c.file;
        EXPECT_EQ(shown.genre, c.expected.genre) << c.file;
        EXPECT_EQ(shown.title, c.expected.title) << c.file;
        EXPECT_EQ(shown.year, c.expected.year) << c.file;
        EXPECT_EQ(shown.playtime, c.expected.playtime) << c.file;
        // The size line reuses size_text on the file's real size, since the encoded length is not
        // known in advance.
        EXPECT_EQ(shown.file_size,
                  "Current File size: " + tracklist::size_text(static_cast<std::int64_t>(fs::file_size(c.file)), english));
    }
    // A WAV of exactly 1 MiB has no tags and no MPEG playtime. Its title falls back to the file
    // name, and its size is exactly 1.00 MB.
    const auto wav = tracklist::entry_information(dir_.write_sized("exact.wav", 1048576).string(), errors_, english);
    EXPECT_EQ(wav.title, "exact.wav");
    EXPECT_EQ(wav.playtime, "Playtime: 0:0 min");
    EXPECT_EQ(wav.file_size, "Current File size: 1.00 MB");
}

}  // namespace
