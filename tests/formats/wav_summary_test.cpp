/*
 * Tests of the WAV summary reader. Each file is put together from wav_fixtures chunks and read by
 * formats::read_wav_summary through a RecordedBytes, and the optional result is compared with one
 * built by wav(). The table test covers where tags come from, chunk order, stream figures and
 * files that must give nothing. A second test checks that the audio chunk is skipped rather than
 * read. The last goes through TAudioFile::GetAudioInfo on a real file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "../tags/id3v2_fixtures.h"
#include "fake_seams.h"
#include "formats/audio_file.h"
#include "formats/format_summary.h"
#include "summary_fixtures.h"
#include "temp_dir.h"
#include "wav_fixtures.h"

namespace {

using namespace summary_fixtures;
using namespace wav_fixtures;

using id3v2_fixtures::audio;
using id3v2_fixtures::frame3;
using id3v2_fixtures::latin1;
using formats::FormatSummary;

// 8-bit mono at 8 kHz: 64 kbit/s. The audio lasts just short of three seconds,
// so that a byte of another chunk counted with it shows.
const std::string mono_8k = format(1, 8000, 8);
// Mono 8-bit audio at 8 kHz takes 8000 bytes a second, so 23,999 bytes last 2.999875 s, which is
// expected as 2 s. The size is odd, so chunk appends a pad byte. If the reader counted that pad
// byte, or any other byte, 24,000 bytes would give 3 s.
const std::string almost_three_seconds = chunk("data", audio(23'999));

// The case that uses this chunk expects "Rock" as the genre, so the bracketed genre code must come
// through as a name.
const std::string id3_chunk =
    chunk("id3 ", id3v2_fixtures::id3_tag(3, frame3("TIT2", latin1("ID3 title")) +
                                                 frame3("TPE1", latin1("ID3 artist")) +
                                                 frame3("TCON", latin1("(17)"))));

// Designated initializers let a case set only the fields it names; every other field stays empty.
struct Tags {
    std::string artist{}, title{}, album{}, year{}, genre{}, comment{};
};

// The defaults match mono_8k with almost_three_seconds: 8000 Hz × 8 bits × 1 channel gives 64,000
// bit/s, which is 64 kbit/s, and the length is 2 s.
FormatSummary wav(const Tags& t, std::uint32_t duration = 2, int bitrate = 64, std::int32_t rate = 8000,
                  int channels = 1) {
    return {"WAV", t.artist, t.title, t.album, t.year, t.genre, t.comment, duration, bitrate, rate, channels};
}

// Binds the shared helper to the WAV reader, so that the cases only pass a file.
std::optional<FormatSummary> summary_of(const std::string& file) {
    return summary_fixtures::summary_of(formats::read_wav_summary, file);
}

TEST(WavSummary, StreamFiguresAndTags) {
    // INAM holds 7 bytes, an odd size, so it gets padded, and its trailing NULs are expected to be
    // dropped to "Title".
    const std::string every_info_field = riff(mono_8k +
                                              info({{"INAM", std::string("Title\0\0", 7)},
                                                    {"IART", "Artist"},
                                                    {"IPRD", "Album"},
                                                    {"ICRD", "2001"},
                                                    {"IGNR", "Rock"},
                                                    {"ICMT", "Nice"}}) +
                                              almost_three_seconds);
    // ID3 values win over INFO values: "Rock" beats "Pop", and INFO only fills the album. Repeated
    // IART items are joined with "; ". "Caf\xE9" is read as Windows-1252 text, while bytes that
    // are already UTF-8 stay as they are. The "adtl" list is not taken as INFO.
    const struct {
        const char* what;
        std::string file;
        // Worked figures for the cases. CD audio: 44,100 × 16 × 2 gives 1,411,200 bit/s, shown as
        // 1411. Its 352,800 bytes at 176,400 bytes/s last 2 s. The data chunk that claims 80,000
        // bytes but holds 24,000 lasts 3 s, so only the bytes present count. The 60-byte cut is 12
        // bytes of RIFF header, plus 24 bytes of fmt chunk, plus 24 bytes of LIST, so it ends
        // before the data.
        std::optional<FormatSummary> expected;
    } cases[] = {
        {"every INFO field, odd sizes padded", every_info_field,
         wav({"Artist", "Title", "Album", "2001", "Rock", "Nice"})},
        {"ID3 values first, INFO fills what they leave empty",
         riff(mono_8k + almost_three_seconds + id3_chunk +
              info({{"INAM", "Info title"}, {"IPRD", "Info album"}, {"IGNR", "Pop"}})),
         wav({.artist = "ID3 artist", .title = "ID3 title", .album = "Info album", .genre = "Rock"})},
        {"the audio first, the format last, the tag chunk in capitals",
         riff(almost_three_seconds +
              chunk("ID3 ", id3v2_fixtures::id3_tag(4, id3v2_fixtures::frame4("TALB",
                                                                              "\x03"
                                                                              "Album"))) +
              info({{"INAM", "Title"}}) + mono_8k),
         wav({.title = "Title", .album = "Album"})},
        {"several values, Windows-1252 text, another kind of list",
         riff(mono_8k + chunk("LIST", "adtl" + chunk("labl", le32(1) + "Marker")) +
              info({{"IART", "One"}, {"IART", "Two"}, {"INAM", "Caf\xE9"}, {"ICMT", "Z\xC3\xBCrich"}}) +
              almost_three_seconds),
         wav({.artist = "One; Two", .title = "Café", .comment = "Zürich"})},
        {"CD audio", riff(format(2, 44'100, 16) + chunk("data", audio(2 * 176'400))),
         wav({}, 2, 1411, 44'100, 2)},
        {"audio cut short plays as far as it goes", riff(mono_8k + chunk("data", audio(24'000), 10 * 8000)),
         wav({}, 3)},
        {"cut before the audio", every_info_field.substr(0, 60), std::nullopt},
        {"a list longer than the file", riff(mono_8k + chunk("LIST", "INFO", 100'000) + almost_three_seconds),
         std::nullopt},
        {"no format", riff(almost_three_seconds), std::nullopt},
        {"a format too short", riff(chunk("fmt ", le16(1) + le16(1)) + almost_three_seconds), std::nullopt},
        {"not WAVE", "RIFF" + le32(100) + "AVI " + mono_8k + almost_three_seconds, std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The optionals are compared whole. PrintTo in summary_fixtures shows a summary that
        // differs.
        EXPECT_EQ(summary_of(c.file), c.expected);
    }
}

TEST(WavSummary, ReadsNoAudio) {
    // The 1,000,000 audio bytes lie before the INFO and id3 chunks, so the reader must step over
    // them to reach the tags.
    RecordedBytes bytes(
        riff(mono_8k + chunk("data", audio(1'000'000)) + info({{"INAM", "Title"}}) + id3_chunk));
    const auto summary = formats::read_wav_summary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->title, "ID3 title");
    // 1,000,000 bytes / 8000 bytes per second gives 125 s.
    EXPECT_EQ(summary->duration, 125u);
    // Staying under 16 KiB shows that only headers and tags were read, not the audio.
    EXPECT_LT(bytes.bytes_read(), 16 * 1024);
}

// The file has no tags, and the title is expected to be the file name. One channel is shown as
// "Mono", and FileSize is the size of the whole file.
TEST(WavSummary, TheProgramsSummaryOfAWavFile) {
    testing_support::TempDir dir;
    testing_support::RecordingErrorReporter errors;
    formats::TAudioFile a(errors);
    const std::string file = riff(mono_8k + almost_three_seconds);
    a.GetAudioInfo(dir.write("song.wav", file).string());
    EXPECT_TRUE(a.Valid);
    EXPECT_EQ(a.Format, "WAV");
    EXPECT_EQ(a.Title, "song.wav");
    EXPECT_EQ(a.Duration, 2u);
    EXPECT_EQ(a.Bitrate, 64);
    EXPECT_FALSE(a.Vbr);
    EXPECT_EQ(a.Samplerate, 8000);
    EXPECT_EQ(a.ChannelMode, "Mono");
    EXPECT_EQ(a.FileSize, static_cast<std::int64_t>(file.size()));
    // Nothing may be reported for a valid file.
    EXPECT_TRUE(errors.reports.empty());
}

}  // namespace
