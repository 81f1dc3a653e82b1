/*
 * Writes MPEG audio files with ID3v1 and ID3v2 tags into temporary folders and checks what
 * tags::TAudioFile::GetAudioInfo fills in. Only names ending in .mp1, .mp2 or .mp3, in any letter
 * case, are analysed. Other names, files with no frames and files with only a tag get the basic
 * summary of expect_basic_summary. A missing path keeps the values of a new TAudioFile. ID3v2
 * values win over ID3v1 only when they are not empty, and analysis starts behind the ID3v2 tag.
 * summary_of fails the test if any error was reported.
 */
#include "tags/audio_file.h"

#include <gtest/gtest.h>

#include "fake_seams.h"
#include "id3v2_fixtures.h"
#include "mpeg_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace mpeg_fixtures;

// Ten seconds of 128 kbit/s audio: three real frames, then zero bytes.
std::string ten_seconds_of_audio() {
    std::string audio = cbr_frames(3);
    // 160 000 bytes at 128 kbit/s are 160 000 × 8 / 128 000 = 10 s. The zero bytes after the three
    // frames count toward the size and duration.
    audio.resize(160'000, '\0');
    return audio;
}

std::string id3v1_block(std::string_view title, std::string_view artist, int genre) {
    // The ID3v1 layout is 128 bytes: "TAG", 30 bytes of title at 3, artist at 33, album at 63, a
    // 4-byte year at 93, comment at 97 and the genre number in the last byte. The unused bytes
    // stay zero.
    std::string b(128, '\0');
    b.replace(0, 3, "TAG");
    b.replace(3, title.size(), title);
    b.replace(33, artist.size(), artist);
    b.replace(63, 5, "Album");
    b.replace(93, 4, "1999");
    b.replace(97, 7, "Comment");
    b[127] = static_cast<char>(genre);
    return b;
}

// Returns the summary by value, after checking that the reporter received no error reports.
tags::TAudioFile summary_of(const std::filesystem::path& file) {
    testing_support::RecordingErrorReporter errors;
    tags::TAudioFile audio(errors);
    audio.GetAudioInfo(file.string());
    EXPECT_TRUE(errors.reports.empty());
    return audio;
}

// What an unanalysed but existing file gets: the real size, the file name as title, empty texts,
// zero duration and bitrate, Vbr set, "Unknown" channels and a rate of -1.
void expect_basic_summary(const tags::TAudioFile& a, std::int64_t size) {
    EXPECT_EQ(a.FileSize, size);
    EXPECT_EQ(a.Title, a.FileName);
    EXPECT_EQ(a.Artist, "");
    EXPECT_EQ(a.Album, "");
    EXPECT_EQ(a.Year, "");
    EXPECT_EQ(a.Genre, "");
    EXPECT_EQ(a.Duration, 0u);
    EXPECT_EQ(a.Bitrate, 0);
    EXPECT_TRUE(a.Vbr);
    EXPECT_EQ(a.ChannelMode, "Unknown");
    EXPECT_EQ(a.Samplerate, -1);
}

TEST(AudioFile, AnalysesMpegFilesOfAnyExtensionCase) {
    testing_support::TempDir dir;
    const std::string audio = ten_seconds_of_audio();
    // The upper-case, mixed-case and double-dotted names all count as MPEG files. "a.b.mp1" shows
    // that only the last extension matters.
    for (const char* name : {"song.mp3", "song.MP3", "song.Mp2", "a.b.mp1"}) {
        const auto a = summary_of(dir.write(name, audio));
        EXPECT_EQ(a.FileName, name);
        EXPECT_EQ(a.Directory, dir.path().string());
        EXPECT_EQ(a.FileSize, 160'000);
        EXPECT_EQ(a.Duration, 10u) << name;
        EXPECT_EQ(a.Bitrate, 128);
        EXPECT_FALSE(a.Vbr);
        EXPECT_EQ(a.Samplerate, 44100);
        EXPECT_EQ(a.ChannelMode, "Stereo");
        // No tags: the file name, and the four zero bytes of a missing ID3v1 year.
        EXPECT_EQ(a.Title, name);
        EXPECT_EQ(a.Artist, "");
        EXPECT_EQ(a.Genre, "");
        EXPECT_EQ(a.Year, std::string(4, '\0'));
        EXPECT_EQ(a.Mpeg.FirstHeaderPosition, 0);
    }
}

TEST(AudioFile, OtherFilesAndMpegFilesWithoutFramesGetTheBasicSummary) {
    testing_support::TempDir dir;
    const std::string tagged_audio = ten_seconds_of_audio() + id3v1_block("Title", "Artist", 17);
    const std::string tagged_noise = std::string(5000, 'x') + id3v1_block("Title", "Artist", 17);
    // The same MPEG audio and ID3v1 tag under an .ogg name or no extension are not analysed. A
    // .mp3 full of 'x' bytes has no frames, so its tag is not read either.
    for (const auto& [name, bytes] : {std::pair{"song.ogg", tagged_audio}, std::pair{"song", tagged_audio},
                                      std::pair{"noise.mp3", tagged_noise}}) {
        SCOPED_TRACE(name);
        expect_basic_summary(summary_of(dir.write(name, bytes)), static_cast<std::int64_t>(bytes.size()));
    }
}

TEST(AudioFile, MissingFileKeepsTheValuesOfANewSummary) {
    testing_support::TempDir dir;
    const struct {
        std::string path;
        std::string directory;
        const char* file_name;
    } cases[] = {
        {(dir / "gone.mp3").string(), dir.path().string(), "gone.mp3"},
        {"/gone.mp3", "/", "gone.mp3"},
        {"gone.mp3", "", "gone.mp3"},
        {dir.path().string() + "/folder.mp3", dir.path().string(), "folder.mp3"},
    };
    // A folder named like an MP3 is treated the same as a missing file.
    std::filesystem::create_directory(dir / "folder.mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A missing path keeps the new summary's defaults: "Other" genre, stereo, 44 100 Hz and an
        // empty title. For a bare name, Directory stays "".
        const auto a = summary_of(c.path);
        EXPECT_EQ(a.FilePath, c.path);
        EXPECT_EQ(a.FileName, c.file_name);
        EXPECT_EQ(a.Directory, c.directory);
        EXPECT_EQ(a.Genre, "Other");
        EXPECT_EQ(a.ChannelMode, "Stereo");
        EXPECT_EQ(a.Samplerate, 44100);
        EXPECT_EQ(a.Duration, 0u);
        EXPECT_EQ(a.FileSize, 0);
        EXPECT_EQ(a.Title, "");
    }
}

TEST(AudioFile, TakesTagsFromID3v1InTheProgramsText) {
    testing_support::TempDir dir;
    const auto a =
        summary_of(dir.write("song.mp3", ten_seconds_of_audio() + id3v1_block("Caf\xE9", "Artist", 13)));
    // The tag byte E9 arrives as the UTF-8 "é". Genre 13 gives "Pop", and the size is 160 000 +
    // 128.
    EXPECT_EQ(a.Title, "Café");
    EXPECT_EQ(a.Artist, "Artist");
    EXPECT_EQ(a.Album, "Album");
    EXPECT_EQ(a.Year, "1999");
    EXPECT_EQ(a.Genre, "Pop");
    EXPECT_EQ(a.Comment, "Comment");
    EXPECT_EQ(a.FileSize, 160'128);

    const auto unknown_genre =
        summary_of(dir.write("other.mp3", ten_seconds_of_audio() + id3v1_block("", "", 200)));
    // Genre 200 has no name and gives "". The empty title falls back to the file name.
    EXPECT_EQ(unknown_genre.Genre, "");
    EXPECT_EQ(unknown_genre.Title, "other.mp3");
}

struct TagCase {
    const char* name;
    std::string id3v2;
    std::string title, artist, year, genre, comment;
};

TEST(AudioFile, PrefersID3v2ValuesThatAreNotEmpty) {
    using namespace id3v2_fixtures;
    const std::string v1 = id3v1_block("V1 Title", "V1 Artist", 17);
    const std::string no_year(4, '\0');
    // A comment whose description is "Mp3 FileID" must be passed over, so the ID3v1 comment stays.
    const std::string comment = frame3("COMM", std::string("\0eng", 4) + "Mp3 FileID" + '\0' + "id");
    // First case: the v2 title, year, "(13)" genre ("Pop") and undescribed comment win, and the
    // artist comes from v1. Second case: the empty v2 title and the described comment give way to
    // v1, and only the v2 artist wins. Third case: a version-2 tag with flag 0x40 contributes
    // nothing.
    const TagCase cases[] = {
        {"v2 values",
         id3_tag(3, frame3("TIT2", latin1("V2 Title")) + frame3("TYER", latin1("2004")) +
                        frame3("TCON", latin1("(13)")) +
                        frame3("COMM", std::string("\0eng\0", 5) + "V2 Comment")),
         "V2 Title", "V1 Artist", "2004", "Pop", "V2 Comment"},
        {"empty v2 title, described comment",
         id3_tag(4, frame4("TIT2", latin1("")) + frame4("TPE1", latin1("V2 Artist")) + comment, 100),
         "V1 Title", "V2 Artist", "1999", "Rock", "Comment"},
        {"compressed version 2 tag", id3_tag(2, frame2("TT2", latin1("V2 Title")), 0, 0x40), "V1 Title",
         "V1 Artist", "1999", "Rock", "Comment"},
    };
    testing_support::TempDir dir;
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = summary_of(dir.write("song.mp3", c.id3v2 + ten_seconds_of_audio() + v1));
        EXPECT_EQ(a.Title, c.title);
        EXPECT_EQ(a.Artist, c.artist);
        EXPECT_EQ(a.Album, "Album");
        EXPECT_EQ(a.Year, c.year);
        EXPECT_EQ(a.Genre, c.genre);
        EXPECT_EQ(a.Comment, c.comment);
        // In every case the first frame header lies right behind the tag.
        EXPECT_EQ(a.Mpeg.FirstHeaderPosition, static_cast<std::int64_t>(c.id3v2.size()));
        EXPECT_EQ(a.Duration, 10u);
    }
}

TEST(AudioFile, AnalysisStartsBehindTheID3v2Tag) {
    using namespace id3v2_fixtures;
    // MPEG-2 frames inside a private frame must not be taken for the audio.
    std::string hidden;
    // MPEG-2 frames placed inside a PRIV frame, where a search from the start of the file would
    // meet them before the real audio.
    for (int i = 0; i < 3; ++i) hidden += frame(mpeg2_layer3, rate_byte(8), mode_byte(0), 208);
    const std::string id3v2 = id3_tag(3, frame3("PRIV", "owner" + std::string(1, '\0') + hidden));
    testing_support::TempDir dir;
    const auto a = summary_of(dir.write("song.mp3", id3v2 + ten_seconds_of_audio()));
    // Version 1 at 44 100 Hz shows the frames after the tag were taken, not the ones hidden inside
    // it.
    EXPECT_EQ(a.Mpeg.FirstHeaderPosition, static_cast<std::int64_t>(id3v2.size()));
    EXPECT_EQ(a.Mpeg.Version, 1);
    EXPECT_EQ(a.Samplerate, 44100);

    // Without audio behind it, the tag is not read at all.
    const auto no_audio =
        summary_of(dir.write("tag_only.mp3", id3_tag(3, frame3("TIT2", latin1("Title")), 4000)));
    // 10 bytes of tag header, 16 for the TIT2 frame and the 4000 bytes the third argument of
    // id3_tag adds.
    expect_basic_summary(no_audio, static_cast<std::int64_t>(10 + 16 + 4000));
}

TEST(AudioFile, SizesBeyondFourGibibytesCountInFull) {
    testing_support::TempDir dir;
    constexpr std::uintmax_t size = 5'000'000'000;  // sparse: the file system stores only the frames
    for (const char* name : {"long.mp3", "long.wav"}) {
        const auto file = dir.write(name, cbr_frames(3));
        // Growing the file past 4 GiB without writing keeps the test fast. The .wav file shows
        // that an unanalysed file also reports its full size.
        std::filesystem::resize_file(file, size);
        const auto a = summary_of(file);
        EXPECT_EQ(a.FileSize, static_cast<std::int64_t>(size)) << name;
    }
    const auto mp3 = summary_of(dir / "long.mp3");
    // Duration comes from the file size at the constant bitrate, and the frame count must not be
    // cut to 32 bits.
    EXPECT_EQ(mp3.Duration, 312'500u);  // 5e9 bytes x 8 / 128 000 bit/s
    EXPECT_EQ(mp3.Mpeg.Frames, 11'990'408);
}

TEST(AudioFile, FileNameBytesThatAreNotUtf8StayAsTheyAre) {
    testing_support::TempDir dir;
    // E9 is not valid UTF-8 on its own. The name and the title must keep that byte unchanged.
    const std::string name = "caf\xE9.mp3";
    const auto a = summary_of(dir.write(name, ten_seconds_of_audio()));
    EXPECT_EQ(a.FileName, name);
    EXPECT_EQ(a.Title, name);
}

}  // namespace
