/*
 * Tests TAudioFile::GetAudioInfo on files written to a temporary directory, each read through
 * summary_of, which also expects no error report. Files ending in .mp1, .mp2 or .mp3, in any
 * letter case, are analysed from the first frame behind an ID3v2 tag, with each tag value taken
 * from ID3v2 where it is not empty and otherwise from ID3v1. Other files, and MPEG files without
 * accepted frames, get the basic summary with the file name as title. Cases built to need several
 * reads compare the whole summary as one line from fields().
 */
#include "formats/audio_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../tags/id3v2_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "fake_seams.h"
#include "temp_dir.h"

namespace {

using namespace mpeg_fixtures;

// Ten seconds of 128 kbit/s audio: three real frames, then zero bytes.
std::string ten_seconds_of_audio() {
    // At 128 kbit/s, 160,000 bytes give 160,000 × 8 / 128,000 = 10 s; the zero bytes behind the
    // three frames still count toward that.
    std::string audio = cbr_frames(3);
    audio.resize(160'000, '\0');
    return audio;
}

std::string id3v1_block(std::string_view title, std::string_view artist, int genre) {
    // 128 bytes: "TAG", then the title at 3, artist at 33, album at 63, year at 93, comment at 97
    // and the genre byte at 127; title and artist must fit their 30 bytes or they run into the
    // next field.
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

formats::TAudioFile summary_of(const std::filesystem::path& file) {
    testing_support::RecordingErrorReporter errors;
    formats::TAudioFile audio(errors);
    audio.GetAudioInfo(file.string());
    // A missing file is expected to report no error either.
    EXPECT_TRUE(errors.reports.empty());
    return audio;
}

// The fields a file gets when it is not analysed: the title falls back to the file name and the
// audio fields stay at 0, VBR, "Unknown" and -1, whatever tags the file holds.
void expect_basic_summary(const formats::TAudioFile& a, std::int64_t size) {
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
    // a.b.mp1 shows that only the last extension counts.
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
    // Valid audio with an ID3v1 block gets no analysis as .ogg or with no extension, and neither
    // does an .mp3 of noise, which has no frame, so its ID3v1 values are not taken.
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
    // A directory named like an MP3 file is treated as a missing file.
    std::filesystem::create_directory(dir / "folder.mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto a = summary_of(c.path);
        EXPECT_EQ(a.FilePath, c.path);
        EXPECT_EQ(a.FileName, c.file_name);
        EXPECT_EQ(a.Directory, c.directory);
        // A missing file keeps "Other", "Stereo", 44100 Hz and an empty title, unlike the basic
        // summary, while its path is still split: "/" for a file in the root, empty for a bare
        // name.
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
    // 0xE9 is é in the one-byte ID3v1 text, and the title is expected as UTF-8 "Café"; genre byte
    // 13 gives "Pop", and the size 160,128 adds the 128-byte block to the audio.
    const auto a =
        summary_of(dir.write("song.mp3", ten_seconds_of_audio() + id3v1_block("Caf\xE9", "Artist", 13)));
    EXPECT_EQ(a.Title, "Café");
    EXPECT_EQ(a.Artist, "Artist");
    EXPECT_EQ(a.Album, "Album");
    EXPECT_EQ(a.Year, "1999");
    EXPECT_EQ(a.Genre, "Pop");
    EXPECT_EQ(a.Comment, "Comment");
    EXPECT_EQ(a.FileSize, 160'128);

    const auto unknown_genre =
        summary_of(dir.write("other.mp3", ten_seconds_of_audio() + id3v1_block("", "", 200)));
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
    const std::string comment = frame3("COMM", std::string("\0eng", 4) + "Mp3 FileID" + '\0' + "id");
    // Only non-empty ID3v2 values replace ID3v1 ones: "(13)" becomes "Pop"; an empty title and a
    // comment with the description "Mp3 FileID" leave the ID3v1 values; a version 2 tag flagged as
    // compressed changes nothing. No case sets an album, so it is always the ID3v1 "Album".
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
        // The first frame lies right behind the tag, padding included.
        EXPECT_EQ(a.Mpeg.FirstHeaderPosition, static_cast<std::int64_t>(c.id3v2.size()));
        EXPECT_EQ(a.Duration, 10u);
    }
}

TEST(AudioFile, AnalysisStartsBehindTheID3v2Tag) {
    using namespace id3v2_fixtures;
    // MPEG-2 frames inside a private frame must not be taken for the audio.
    std::string hidden;
    // Three MPEG-2 frames placed in the private frame's data; version 1 at the tag's end is
    // expected, so the frame search must start behind the tag.
    for (int i = 0; i < 3; ++i) hidden += frame(mpeg2_layer3, rate_byte(8), mode_byte(0), 208);
    const std::string id3v2 = id3_tag(3, frame3("PRIV", "owner" + std::string(1, '\0') + hidden));
    testing_support::TempDir dir;
    const auto a = summary_of(dir.write("song.mp3", id3v2 + ten_seconds_of_audio()));
    EXPECT_EQ(a.Mpeg.FirstHeaderPosition, static_cast<std::int64_t>(id3v2.size()));
    EXPECT_EQ(a.Mpeg.Version, 1);
    EXPECT_EQ(a.Samplerate, 44100);

    // Without audio behind it, the tag is not read at all.
    const auto no_audio =
        summary_of(dir.write("tag_only.mp3", id3_tag(3, frame3("TIT2", latin1("Title")), 4000)));
    // The file holds only the tag, 10 + 16 bytes plus 4000 of padding; with no frame behind it,
    // its title is not used either.
    expect_basic_summary(no_audio, static_cast<std::int64_t>(10 + 16 + 4000));
}

TEST(AudioFile, SizesBeyondFourGibibytesCountInFull) {
    testing_support::TempDir dir;
    constexpr std::uintmax_t size = 5'000'000'000;  // sparse: the file system stores only the frames
    for (const char* name : {"long.mp3", "long.wav"}) {
        const auto file = dir.write(name, cbr_frames(3));
        // 5,000,000,000 is above 2^32, so a size kept in 32 bits would wrap; the .wav file is
        // checked only for its size.
        std::filesystem::resize_file(file, size);
        const auto a = summary_of(file);
        EXPECT_EQ(a.FileSize, static_cast<std::int64_t>(size)) << name;
    }
    const auto mp3 = summary_of(dir / "long.mp3");
    EXPECT_EQ(mp3.Duration, 312'500u);  // 5e9 bytes x 8 / 128 000 bit/s
    EXPECT_EQ(mp3.Mpeg.Frames, 11'990'408);
}

// The summary's fields on one line, NUL bytes shown as "~".
std::string fields(const formats::TAudioFile& a) {
    std::ostringstream line;
    line << a.FileSize << " | " << a.Title << " | " << a.Artist << " | " << a.Album << " | " << a.Year
         << " | " << a.Genre << " | " << a.Comment << " | " << a.Duration << " s | " << a.Bitrate
         << (a.Vbr ? " VBR" : " CBR") << " | " << a.Samplerate << " " << a.ChannelMode << " | frame at "
         << a.Mpeg.FirstHeaderPosition << ", " << a.Mpeg.Frames << " frames";
    std::string text = line.str();
    // NUL bytes come from the year of a missing ID3v1 block, shown as "~~~~" once frames are
    // found; a file that is not analysed shows an empty year instead.
    std::ranges::replace(text, '\0', '~');
    return text;
}

// Layer I, 32 kbit/s, 48000 Hz, stereo: 32 bytes a frame. The second one
// carries "Xing" where the first one's Xing header would be if the first
// frame were long enough to hold it.
std::string tiny_frames_with_xing_behind_the_first() {
    // With 490 bytes in front, the second frame's "Xing" sits at 490 + 32 + 4 = 526, past the
    // 512-byte window; with 100 in front it sits at 136, inside it.
    std::string bytes;
    // 10,000 frames of 32 bytes make 320,000 bytes, which at a constant 32 kbit/s give 320,000 × 8
    // / 32,000 = 80 s, the result expected when the Xing count goes unseen.
    for (int i = 0; i < 10'000; ++i) bytes += frame(mpeg1_layer1, rate_byte(1, 1), mode_byte(0), 32);
    bytes.replace(32 + 4, 4, "Xing");
    bytes[32 + 11] = 1;
    bytes.replace(32 + 12, 4, std::string("\0\0\x13\x88", 4));  // 5000 frames
    return bytes;
}

// Files whose parts lie where reading them takes more than one look: big tags,
// long garbage, frames across the first read, files shorter than a tag block.
TEST(AudioFile, SummariesOfFilesThatTakeSeveralReads) {
    using namespace id3v2_fixtures;
    const std::string v1 = id3v1_block("V1 Title", "V1 Artist", 17);
    const std::string cover =
        frame3("APIC", std::string("\0image/jpeg\0\x03\0", 14) + std::string(70'000, 'Z'));
    // A 4-byte frame header every 997 bytes over 40,000 bytes; none may be taken for the first
    // frame, which the cases expect at 24 + 40,000 = 40,024.
    std::string false_syncs(40'000, 'x');
    for (std::size_t at = 0; at + 4 < false_syncs.size(); at += 997)
        false_syncs.replace(at, 4, header(mpeg1_layer3, rate_byte(9), mode_byte(0)));
    std::string small_file = cbr_frames(3);
    // 16,172 bytes plus the 128-byte ID3v1 block make 16,300.
    small_file.resize(16'300 - 128, '\0');
    std::string three_tiny_frames;
    for (int i = 0; i < 3; ++i) three_tiny_frames += frame(mpeg1_layer1, rate_byte(1, 1), mode_byte(3), 32);
    const std::string all_six = frame3("TIT2", latin1("V2 Title")) + frame3("TPE1", latin1("V2 Artist")) +
                                frame3("TALB", latin1("V2 Album")) + frame3("TYER", latin1("2004")) +
                                frame3("TCON", latin1("(13)")) +
                                frame3("COMM", std::string("\0eng\0", 5) + "V2 Comment");
    // When no frame is accepted (a tag claiming 100,000 bytes in a 1261-byte file, 50,000 bytes of
    // noise, or two frames followed by a lone 0xFF byte), the basic summary is expected, with the
    // frame at -1.
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"cover larger than the first read",
         id3_tag(3, frame3("TIT2", latin1("Big")) + cover) + ten_seconds_of_audio() + v1,
         "230176 | Big | V1 Artist | Album | 1999 | Rock | Comment | 10 s | 128 CBR | 44100 Stereo | "
         "frame at 70048, 384 frames"},
        {"tag that claims more than the file",
         id3_tag(3, frame3("TIT2", latin1("Cut"))).substr(0, 6) + syncsafe(100'000) + cbr_frames(3),
         "1261 | song.mp3 |  |  |  |  |  | 0 s | 0 VBR | -1 Unknown | frame at -1, 0 frames"},
        {"false syncs across several reads",
         id3_tag(3, frame3("TIT2", latin1("Far"))) + false_syncs + ten_seconds_of_audio(),
         "200024 | Far |  |  | ~~~~ |  |  | 10 s | 128 CBR | 44100 Stereo | frame at 40024, 384 frames"},
        {"no frame in 50 000 bytes", false_syncs + std::string(10'000, 'y'),
         "50000 | song.mp3 |  |  |  |  |  | 0 s | 0 VBR | -1 Unknown | frame at -1, 0 frames"},
        {"small file read whole", small_file + v1,
         "16300 | V1 Title | V1 Artist | Album | 1999 | Rock | Comment | 1 s | 128 CBR | 44100 Stereo | "
         "frame at 0, 39 frames"},
        {"first frame across the first read's end", std::string(16'200, '\0') + ten_seconds_of_audio(),
         "176200 | song.mp3 |  |  | ~~~~ |  |  | 10 s | 128 CBR | 44100 Stereo | frame at 16200, 384 frames"},
        {"shorter than an ID3v1 block", three_tiny_frames,
         "96 | song.mp3 |  |  | ~~~~ |  |  | 0 s | 32 CBR | 48000 Mono | frame at 0, 3 frames"},
        {"Xing frame behind a tag",
         id3_tag(4, frame4("TIT2", latin1("Vbr")), 500) + xing_frame(50) + cbr_frames(100),
         "42641 | Vbr |  |  | ~~~~ |  |  | 1 s | 255 VBR | 44100 Stereo | frame at 524, 50 frames"},
        {"frames cut off at the end", id3_tag(3, frame3("TIT2", latin1("Cut"))) + cbr_frames(2) + "\xFF",
         "859 | song.mp3 |  |  |  |  |  | 0 s | 0 VBR | -1 Unknown | frame at -1, 0 frames"},
        {"all six fields in ID3v2", id3_tag(3, all_six) + ten_seconds_of_audio() + v1,
         "160251 | V2 Title | V2 Artist | V2 Album | 2004 | Pop | V2 Comment | 10 s | 128 CBR | "
         "44100 Stereo | frame at 123, 384 frames"},
        // The Xing test sees the bytes the search's 512-byte window holds: from
        // a frame near its end only the frame itself.
        {"Xing within the search window's reach",
         std::string(100, 'x') + tiny_frames_with_xing_behind_the_first(),
         "320100 | song.mp3 |  |  | ~~~~ |  |  | 39 s | 64 VBR | 48000 Stereo | frame at 100, 5000 frames"},
        {"Xing beyond the search window's reach",
         std::string(490, 'x') + tiny_frames_with_xing_behind_the_first(),
         "320490 | song.mp3 |  |  | ~~~~ |  |  | 80 s | 32 CBR | 48000 Stereo | frame at 490, 10000 frames"},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        const auto a = summary_of(dir.write("song.mp3", c.bytes));
        // Every case writes "song.mp3" over the last one, so a title with no tag behind it is that
        // name.
        EXPECT_EQ(fields(a), c.expected) << c.name;
    }
}

TEST(AudioFile, FileNameBytesThatAreNotUtf8StayAsTheyAre) {
    testing_support::TempDir dir;
    // 0xE9 is kept as it is in the name and the title, unlike the same byte in an ID3v1 title,
    // which becomes UTF-8.
    const std::string name = "caf\xE9.mp3";
    const auto a = summary_of(dir.write(name, ten_seconds_of_audio()));
    EXPECT_EQ(a.FileName, name);
    EXPECT_EQ(a.Title, name);
}

}  // namespace
