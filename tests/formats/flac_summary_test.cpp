/*
 * Checks the FLAC summary reader against files assembled in memory from the "fLaC" mark, metadata
 * blocks and audio. The table test passes each file to read_flac_summary and compares the result
 * with a FormatSummary built by flac, or with nullopt where the file must be refused. A second
 * test counts the bytes the reader takes through RecordedBytes, and the last goes through
 * TAudioFile with a real file in a temporary directory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "../tags/id3v2_fixtures.h"
#include "fake_seams.h"
#include "formats/audio_file.h"
#include "formats/format_summary.h"
#include "summary_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace summary_fixtures;

using id3v2_fixtures::audio;
using formats::FormatSummary;

// Ten seconds at 44.1 kHz in stereo, and audio just short of 80 kbit/s over
// them, so that a byte of metadata counted with it shows.
const std::string ten_seconds = flac_stream_info(44'100, 2, 441'000);
// 99,999 bytes over ten seconds are 799,992 bits, or 79,999 bit/s, which truncates to the expected
// 79; counting one more byte would reach 80,000 bit/s and 80.
const std::string ten_seconds_of_audio = audio(99'999);

// The stream information is not marked last, so the reader must walk the comment and then the
// 100-byte padding block, whose last flag ends the metadata; the expected 79 shows the padding is
// not counted as audio.
const std::string tagged = "fLaC" + ten_seconds +
                           flac_block(4, vorbis_comment({"ARTIST=Artist", "TITLE=Title", "ALBUM=Album", "DATE=2001",
                                             "GENRE=Rock", "COMMENT=Nice"})) +
                           flac_block(1, std::string(100, '\0'), true) + ten_seconds_of_audio;

// Default member initializers let a case name only some fields with designated initializers and
// leave the rest empty.
struct Tags {
    std::string artist{}, title{}, album{}, year{}, genre{}, comment{};
};

// The defaults are the figures of files built on ten_seconds and ten_seconds_of_audio, so most
// cases pass only tags; the braced list follows FormatSummary's field order.
FormatSummary flac(const Tags& t, std::uint32_t duration = 10, int bitrate = 79, std::int32_t rate = 44'100,
                   int channels = 2) {
    return {"FLAC",    t.artist, t.title, t.album, t.year,  t.genre,
            t.comment, duration, bitrate, rate,    channels};
}

std::optional<FormatSummary> summary_of(const std::string& file) {
    return summary_fixtures::summary_of(formats::read_flac_summary, file);
}

TEST(FlacSummary, StreamFiguresAndTags) {
    // In the cut cases, 4 bytes of mark and 38 of stream information block (4-byte header, 34-byte
    // body) end right after that block, and 30 more stop inside the comment. 0x9'0000'0000 samples
    // at 96 kHz are 38,654,705,664 / 96,000 = 402,653 s, over which 99,999 bytes give 0 kbit/s. In
    // the mixed case the expected summary drops empty values and entries without "=", joins
    // repeated keys with "; ", and takes YEAR and DESCRIPTION only when DATE and COMMENT are
    // absent.
    const struct {
        const char* what;
        std::string file;
        std::optional<FormatSummary> expected;
    } cases[] = {
        {"all fields", tagged, flac({"Artist", "Title", "Album", "2001", "Rock", "Nice"})},
        {"no comment: the stream information is the last block",
         "fLaC" + flac_stream_info(44'100, 2, 441'000, true) + ten_seconds_of_audio, flac({})},
        {"several values, keys in any case, second choices, Windows-1252 text",
         "fLaC" + ten_seconds +
             flac_block(4,
                   vorbis_comment({"artist=One", "Artist=Two", "ARTIST=", "YEAR=1999", "Description=About",
                            "NO EQUALS", "LYRICS=La la", "TITLE=Caf\xE9", "Album=Z\xC3\xBCrich"}),
                   true) +
             ten_seconds_of_audio,
         flac(
             {.artist = "One; Two", .title = "Café", .album = "Zürich", .year = "1999", .comment = "About"})},
        {"DATE and COMMENT win over YEAR and DESCRIPTION",
         "fLaC" + ten_seconds +
             flac_block(4, vorbis_comment({"YEAR=1999", "DATE=2000", "DESCRIPTION=About", "COMMENT=Nice"}), true) +
             ten_seconds_of_audio,
         flac({.year = "2000", .comment = "Nice"})},
        {"an ID3v2 tag in front is passed over",
         id3v2_fixtures::id3_tag(3, id3v2_fixtures::frame3("TIT2", id3v2_fixtures::latin1("ID3")), 50) +
             tagged,
         flac({"Artist", "Title", "Album", "2001", "Rock", "Nice"})},
        {"picture and seek table passed over",
         "fLaC" + ten_seconds + flac_block(6, audio(5000)) + flac_block(3, std::string(18, '\xFF')) +
             flac_block(4, vorbis_comment({"TITLE=After"}), true) + ten_seconds_of_audio,
         flac({.title = "After"})},
        {"the top bits of the sample count, six channels",
         "fLaC" + flac_stream_info(96'000, 6, 0x9'0000'0000, true) + ten_seconds_of_audio,
         flac({}, 402'653, 0, 96'000, 6)},
        {"unknown length", "fLaC" + flac_stream_info(48'000, 1, 0, true) + ten_seconds_of_audio,
         flac({}, 0, 0, 48'000, 1)},
        {"cut inside the comment", tagged.substr(0, 4 + 38 + 30), std::nullopt},
        {"cut before the last block", tagged.substr(0, 4 + 38), std::nullopt},
        {"no stream information first", "fLaC" + flac_block(4, vorbis_comment({})) + ten_seconds, std::nullopt},
        {"a sample rate of zero", "fLaC" + flac_stream_info(0, 2, 1000, true), std::nullopt},
        {"a comment counting more entries than it holds",
         "fLaC" + ten_seconds + flac_block(4, le32(0) + le32(0xFFFF'FFFF) + le32(3) + "A=b", true), std::nullopt},
        {"an ID3v2 tag longer than the file",
         std::string("ID3\x03\x00\x00", 6) + id3v2_fixtures::syncsafe(1'000'000) + tagged, std::nullopt},
        {"no FLAC mark", "fLaX" + ten_seconds, std::nullopt},
        {"empty file", "", std::nullopt},
    };
    // SCOPED_TRACE puts the case's description into any failure, since every case shares one
    // EXPECT_EQ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(summary_of(c.file), c.expected);
    }
}

// A 500,000-byte picture, 8 KiB of padding and a megabyte of audio follow the comment, yet under
// 16 KiB may be read, so blocks must be passed by their lengths; the 10 s still comes from the
// stream information.
TEST(FlacSummary, ReadsNeitherAPictureNorTheAudio) {
    RecordedBytes bytes("fLaC" + ten_seconds + flac_block(4, vorbis_comment({"TITLE=Title"})) + flac_block(6, audio(500'000)) +
                        flac_block(1, std::string(8192, '\0'), true) + audio(1'000'000));
    const auto summary = formats::read_flac_summary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->title, "Title");
    EXPECT_EQ(summary->duration, 10u);
    EXPECT_LT(bytes.bytes_read(), 16 * 1024);
}

// The upper-case ".FLAC" name is still read, the title falls back to the file name because the
// comment has none, 2 channels show as "Stereo" and the size counts every byte.
TEST(FlacSummary, TheProgramsSummaryOfAFlacFile) {
    testing_support::TempDir dir;
    testing_support::RecordingErrorReporter errors;
    formats::TAudioFile a(errors);
    const std::string file =
        "fLaC" + ten_seconds + flac_block(4, vorbis_comment({"ARTIST=Artist"}), true) + ten_seconds_of_audio;
    a.GetAudioInfo(dir.write("song.FLAC", file).string());
    EXPECT_TRUE(a.Valid);
    EXPECT_EQ(a.Format, "FLAC");
    EXPECT_EQ(a.Title, "song.FLAC");
    EXPECT_EQ(a.Artist, "Artist");
    EXPECT_EQ(a.Duration, 10u);
    EXPECT_EQ(a.Bitrate, 79);
    EXPECT_EQ(a.Samplerate, 44'100);
    EXPECT_EQ(a.ChannelMode, "Stereo");
    EXPECT_EQ(a.FileSize, static_cast<std::int64_t>(file.size()));
    EXPECT_TRUE(errors.reports.empty());
}

}  // namespace
