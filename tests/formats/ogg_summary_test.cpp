/*
 * Checks the Ogg summary reader on Vorbis and Opus streams built page by page, some with another
 * stream interleaved or the last page cut short. figures builds each expected FormatSummary and
 * derives its bitrate from the whole file size over the duration, so cases differ only in tags,
 * duration, rate and channels. The table test covers files to read and files to refuse, a second
 * test bounds the bytes read past a large cover and a megabyte of audio, and the last reads an
 * Opus file through TAudioFile.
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
#include "ogg_fixtures.h"
#include "summary_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace summary_fixtures;
using namespace ogg_fixtures;

using id3v2_fixtures::audio;
using formats::FormatSummary;

struct Tags {
    std::string artist{}, title{}, album{}, year{}, genre{}, comment{};
};

// The bitrate counts every byte of the file, headers included, truncating at each division; a
// duration of 0 gives 0 rather than dividing by zero.
FormatSummary figures(const char* format, const Tags& t, std::uint32_t duration, const std::string& file,
                      std::int32_t rate, int channels) {
    const int bitrate = duration == 0 ? 0 : static_cast<int>(file.size() * 8 / duration / 1000);
    return {format,    t.artist, t.title, t.album, t.year,  t.genre,
            t.comment, duration, bitrate, rate,    channels};
}

std::optional<FormatSummary> summary_of(const std::string& file) {
    return summary_fixtures::summary_of(formats::read_ogg_summary, file);
}

// A granule of 5 × 44,100 = 220,500 samples is 5 s at 44.1 kHz.
const std::string five_seconds = pages(7, {audio(40'000)}, 5 * 44'100);

const std::string tagged_vorbis = vorbis_headers({"ARTIST=Artist", "TITLE=Title", "ALBUM=Album", "DATE=2001",
                                                  "GENRE=Rock", "COMMENT=Nice"}) +
                                  five_seconds;
// Pages of at most two segments carry at most 510 bytes, so the comment of over 900 bytes spans
// several pages; its one field is not one the summary keeps.
const std::string vorbis_across_pages =
    vorbis_headers({"VENDORISH=" + std::string(900, 'x')}, 2) + five_seconds;
// The last granule 7 × 48,000 + 311 = 336,311 less the pre-skip of 312 leaves 335,999 samples,
// just under 7 s at 48 kHz, so 6 s is expected; the expected rate is 48,000 although the head
// carries 44,100.
const std::string tagged_opus =
    opus_headers(2, 312, vorbis_comment({"artist=One", "ARTIST=Two", "Title=Caf\xE9", "YEAR=1999"})) +
    pages(9, {audio(30'000)}, 7 * 48'000 + 311);
// The granule of 100 is below the pre-skip of 312, so the expected duration is 0 s.
const std::string opus_pre_skip_only = opus_headers(1, 312, vorbis_comment({})) + pages(9, {audio(300)}, 100);
// A cover of 200 kB in front of the title.
const std::string cover_then_title =
    opus_headers(2, 0, vorbis_comment({"METADATA_BLOCK_PICTURE=" + std::string(200'000, 'A'), "TITLE=After"})) +
    pages(9, {audio(30'000)}, 2 * 48'000);
// Another stream's pages between the headers and after the last page of ours,
// more than the first stretch searched for it.
const std::string with_other_stream =
    pages(7, {vorbis_id(1, 22'050)}, 0, true) + pages(8, {"\x80theora" + audio(40)}, 0, true) +
    pages(7, {"\x03vorbis" + vorbis_comment({"TITLE=Mine"}) + "\x01", setup}, 0) +
    pages(7, {audio(5000)}, 3 * 22'050) + pages(8, {audio(20'000)}, 1'000'000);
const std::string two_audio_pages =
    vorbis_headers({}) + pages(7, {audio(20'000)}, 3 * 44'100) + pages(7, {audio(20'000)}, 6 * 44'100);
// Dropping the last 10,000 bytes leaves the final page incomplete, so the duration must come from
// the page before, 3 s, and the bitrate is taken over the shortened file.
const std::string last_page_cut = two_audio_pages.substr(0, two_audio_pages.size() - 10'000);

TEST(OggSummary, StreamFiguresAndTags) {
    std::string claims_continuation = tagged_vorbis;
    // The first page is a 27-byte header, 1 lacing byte and the 30-byte identification packet, and
    // the flag byte sits 5 bytes into the next header, after "OggS" and the version: 63 in all.
    // Bit 0 marks that page as continuing a packet, though the page before ended its packet.
    claims_continuation[27 + 1 + 30 + 5] |= 1;
    const struct {
        const char* what;
        std::string file;
        std::optional<FormatSummary> expected;
    } cases[] = {
        {"Vorbis with all fields", tagged_vorbis,
         figures("Ogg Vorbis", {"Artist", "Title", "Album", "2001", "Rock", "Nice"}, 5, tagged_vorbis, 44'100,
                 2)},
        {"a comment across pages of two segments, without the fields", vorbis_across_pages,
         figures("Ogg Vorbis", {}, 5, vorbis_across_pages, 44'100, 2)},
        {"Opus: several values, Windows-1252 text, less the pre-skip", tagged_opus,
         figures("Opus", {.artist = "One; Two", .title = "Café", .year = "1999"}, 6, tagged_opus, 48'000, 2)},
        {"Opus shorter than its pre-skip", opus_pre_skip_only, figures("Opus", {}, 0, {}, 48'000, 1)},
        {"a cover in the comment passed over", cover_then_title,
         figures("Opus", {.title = "After"}, 2, cover_then_title, 48'000, 2)},
        {"another stream's pages", with_other_stream,
         figures("Ogg Vorbis", {.title = "Mine"}, 3, with_other_stream, 22'050, 1)},
        {"the last page cut short: the one before tells the length", last_page_cut,
         figures("Ogg Vorbis", {}, 3, last_page_cut, 44'100, 2)},
        {"cut inside the comment header", tagged_vorbis.substr(0, 100), std::nullopt},
        {"a page continuing a packet that ended", claims_continuation, std::nullopt},
        {"no comment header", pages(7, {vorbis_id(2, 44'100)}, 0, true) + pages(7, {setup}, 0), std::nullopt},
        {"a comment counting more entries than it holds",
         opus_headers(2, 0, le32(0) + le32(0xFFFF'FFFF) + le32(3) + "A=b") + pages(9, {audio(300)}, 48'000),
         std::nullopt},
        {"Vorbis without channels", pages(7, {vorbis_id(0, 44'100)}, 0, true), std::nullopt},
        {"another codec", pages(8, {"\x80theora" + audio(40)}, 0, true), std::nullopt},
        {"no page", "OggT" + tagged_vorbis.substr(4), std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(summary_of(c.file), c.expected);
    }
}

// Each 4,000-byte packet takes 15 segments of 255 and one of 175, so each 16-segment page holds
// one packet, 250 pages after a 200 kB cover; under 32 KiB may be read, yet the title and the 60 s
// of the last granule must be found.
TEST(OggSummary, ReadsNeitherACoverNorTheAudio) {
    // A megabyte of audio on pages of 4 kB.
    const std::vector<std::string> packets(250, audio(4000));
    const std::string file = cover_then_title + pages(9, packets, 60 * 48'000, false, 16);
    RecordedBytes bytes(file);
    const auto summary = formats::read_ogg_summary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->title, "After");
    EXPECT_EQ(summary->duration, 60u);
    EXPECT_LT(bytes.bytes_read(), 32 * 1024);
}

// 48,312 less the pre-skip of 312 is 48,000 samples, 1 s at 48 kHz; the single channel shows as
// "Mono".
TEST(OggSummary, TheProgramsSummaryOfOpusInAnOggFile) {
    testing_support::TempDir dir;
    testing_support::RecordingErrorReporter errors;
    formats::TAudioFile a(errors);
    const std::string file =
        opus_headers(1, 312, vorbis_comment({"ARTIST=Artist"})) + pages(9, {audio(300)}, 48'312);
    a.GetAudioInfo(dir.write("song.ogg", file).string());
    EXPECT_TRUE(a.Valid);
    EXPECT_EQ(a.Format, "Opus");
    EXPECT_EQ(a.Title, "song.ogg");
    EXPECT_EQ(a.Artist, "Artist");
    EXPECT_EQ(a.Duration, 1u);
    EXPECT_EQ(a.Samplerate, 48'000);
    EXPECT_EQ(a.ChannelMode, "Mono");
    EXPECT_EQ(a.FileSize, static_cast<std::int64_t>(file.size()));
    EXPECT_TRUE(errors.reports.empty());
}

}  // namespace
