/*
 * Checks the MP4 summary reader on files composed from the box fixtures: an ftyp box and a movie
 * box before or after a 160,000-byte media box, with one box varied per case. The table test
 * compares read_mp4_summary's result with nullopt or with a FormatSummary from untagged, tagged or
 * untagged_with, all built on a 10-second, 128 kbit/s, 44.1 kHz stereo AAC baseline. A second test
 * checks which byte ranges were read, so that skipped boxes stay unread, and the last reads a real
 * file through TAudioFile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "fake_seams.h"
#include "formats/audio_file.h"
#include "formats/format_summary.h"
#include "mp4_fixtures.h"
#include "summary_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace summary_fixtures;
using namespace mp4_fixtures;

using formats::FormatSummary;

// 28 bytes in all: an 8-byte header, the brand "M4A ", a zero minor version and twelve bytes of
// compatible brands.
const std::string ftyp = box("ftyp", std::string("M4A ") + be32(0) + "M4A mp42isom");
// 10 s of 128 kbit/s: the box with its header.
const std::string audio = box("mdat", zeros(160'000 - 8));

std::optional<FormatSummary> summary_of(const std::string& file) {
    return summary_fixtures::summary_of(formats::read_mp4_summary, file);
}

// 160,000 bytes over 10 s are 1,280,000 bits, or 128,000 bit/s, hence the default of 128; the text
// fields stay default-constructed.
FormatSummary untagged(std::uint32_t duration = 10, int bitrate = 128) {
    FormatSummary summary;
    summary.format = "AAC";
    summary.duration = duration;
    summary.bitrate = bitrate;
    summary.samplerate = 44100;
    summary.channels = 2;
    return summary;
}

// Fills the same six values all_tags writes onto the untagged baseline; callers vary only the
// format and, for ALAC, the rate.
FormatSummary tagged(std::string format, std::int32_t samplerate = 44100) {
    FormatSummary summary = untagged();
    summary.format = std::move(format);
    summary.artist = "Artist";
    summary.title = "Title";
    summary.album = "Album";
    summary.year = "2019";
    summary.genre = "Jazz";
    summary.comment = "Comment";
    summary.samplerate = samplerate;
    return summary;
}

// Each pair names a FormatSummary member and its expected text, passed with the untagged baseline
// to with_fields.
FormatSummary untagged_with(
    std::initializer_list<std::pair<std::string FormatSummary::*, std::string>> fields) {
    return with_fields(untagged(), fields);
}

TEST(Mp4Summary, ReadsStreamAndTags) {
    // Of the refused files, ftyp plus audio is 160,028 bytes, so a cut at 160,100 leaves 72 bytes
    // of the movie; a size of 4 is below the 8-byte header; and a trak claiming 0x100 bytes holds
    // only 8 zero bytes after its header.
    struct Case {
        const char* name;
        std::string file;
        std::optional<FormatSummary> expected;
    };
    // The expected "a\xEF\xBF\xBD!" shows the 0xFF byte becoming U+FFFD and the trailing zeros
    // dropped, whereas the FLAC and Ogg cases read such bytes as Windows-1252.
    const std::string not_utf8("a\xFF!\0\0", 5);  // the zeros some writers end text with
    // A track with handler "text" placed before the sound track, so the reader must look past a
    // track that is not sound.
    const std::string text_track = track("text", mdhd(1000, 10000), box("tx3g", zeros(40)));
    // In "half a second", 500 units at 1,000 and 22,050 samples at 44,100 are both 0.5 s, shown as
    // 0 s, while 1,280,000 bits over 0.5 s give 2,560 kbit/s. A size of 0 runs the last mdat to
    // the end of the file, 8 + 159,992 = 160,000 bytes; two mdat boxes of 60,000 and 100,000 bytes
    // add up to the same, and the 8-byte free box between them is not counted. A duration of
    // 0xFFFFFFFF is expected as 0 s and 0 kbit/s, and genre number 18 as "Rock", while 0 and 500
    // give nothing.
    const Case cases[] = {
        {"movie first, every tag", ftyp + movie(aac_track(), all_tags()) + audio, tagged("AAC")},
        {"movie at the end behind free space",
         ftyp + box("free", zeros(100)) + audio + movie(aac_track(), all_tags()), tagged("AAC")},
        {"ALAC at 96 kHz",
         ftyp + movie(track("soun", mdhd(96000, 960000), alac_entry(2, 96000)), all_tags()) + audio,
         tagged("ALAC", 96000)},
        {"no tags", ftyp + movie(aac_track(), "") + audio, untagged()},
        {"empty tag list", ftyp + movie(aac_track(), tag_items("")) + audio, untagged()},
        {"several values and items of one field; a genre number",
         ftyp +
             movie(aac_track(),
                   tag_items(item("ART", data_box("One") + data_box("") + data_box("Two")) +
                             item("ART", data_box("Three")) + box("gnre", data_box(be16(18), 0)))) +
             audio,
         untagged_with({{&FormatSummary::artist, "One; Two; Three"}, {&FormatSummary::genre, "Rock"}})},
        {"a genre text wins over the number",
         ftyp +
             movie(aac_track(),
                   tag_items(box("gnre", data_box(be16(18), 0)) + item("gen", data_box("Jazz")))) +
             audio,
         untagged_with({{&FormatSummary::genre, "Jazz"}})},
        {"genre numbers 0 and beyond the list give nothing",
         ftyp + movie(aac_track(), tag_items(box("gnre", data_box(be16(0), 0) + data_box(be16(500), 0)))) +
             audio,
         untagged()},
        {"a cover between the items",
         ftyp +
             movie(aac_track(), tag_items(item("nam", data_box("Title")) +
                                          box("covr", data_box("\xFF\xD8\xFF\xE0" + zeros(3000), 13)) +
                                          item("ART", data_box("Artist")))) +
             audio,
         untagged_with({{&FormatSummary::title, "Title"}, {&FormatSummary::artist, "Artist"}})},
        {"64-bit sizes of movie and media",
         ftyp + large_box("mdat", zeros(160'000 - 16)) +
             large_box("moov", mvhd(1000, 10000) + aac_track() + all_tags()),
         tagged("AAC")},
        {"media box to the end of the file",
         ftyp + movie(aac_track(), all_tags()) + be32(0) + "mdat" + zeros(159'992), tagged("AAC")},
        {"media in two boxes",
         ftyp + movie(aac_track(), "") + box("mdat", zeros(60'000 - 8)) + box("free", "") +
             box("mdat", zeros(100'000 - 8)),
         untagged()},
        {"media header of version 1",
         ftyp + movie(track("soun", mdhd(44100, 441000, 1), aac_entry(2, 44100)), "") + audio, untagged()},
        {"a text track before the audio", ftyp + movie(text_track + aac_track(), "") + audio, untagged()},
        {"duration from the movie when the track tells none", ftyp + movie(aac_track(0, 0), "") + audio,
         untagged()},
        {"a track of unknown duration (all ones)",
         ftyp + box("moov", mvhd(1000, 0xFFFFFFFF) + aac_track(44100, 0xFFFFFFFF)) + audio, untagged(0, 0)},
        {"without media: the decoder's average", ftyp + movie(aac_track(), ""), untagged(10, 128)},
        {"text that is not UTF-8",
         ftyp + movie(aac_track(), tag_items(item("nam", data_box(not_utf8)))) + audio,
         untagged_with({{&FormatSummary::title, "a\xEF\xBF\xBD!"}})},
        {"meta without version and flags, list ended by zeros",
         ftyp +
             movie(aac_track(),
                   box("udta",
                       box("meta", hdlr("mdir") + box("ilst", item("nam", data_box("Title")))) + zeros(4))) +
             audio,
         untagged_with({{&FormatSummary::title, "Title"}})},
        {"half a second: the duration rounds down, the bitrate does not",
         ftyp + box("moov", mvhd(1000, 500) + aac_track(44100, 22050)) + audio, untagged(0, 2560)},

        {"empty file", "", std::nullopt},
        {"not an MP4", "Some text that is no box at all.", std::nullopt},
        {"only a video track",
         ftyp + movie(track("vide", mdhd(1000, 10000), box("avc1", zeros(80))), "") + audio, std::nullopt},
        {"sound of another codec",
         ftyp + movie(track("soun", mdhd(1000, 10000), sound_entry("ac-3", 2, 48000, "")), "") + audio,
         std::nullopt},
        {"no movie", ftyp + audio, std::nullopt},
        {"cut in the audio", (ftyp + movie(aac_track(), all_tags()) + audio).substr(0, 5000), std::nullopt},
        {"cut in the movie at the end", (ftyp + audio + movie(aac_track(), all_tags())).substr(0, 160'100),
         std::nullopt},
        {"a box smaller than its header", ftyp + be32(4) + "free" + movie(aac_track(), "") + audio,
         std::nullopt},
        {"a child passing its parent's end",
         ftyp + box("moov", mvhd(1000, 10000) + be32(0x100) + "trak" + zeros(8)) + audio, std::nullopt},
    };
    // The failing case is named by streaming c.name into the expectation's message.
    for (const Case& c : cases) EXPECT_EQ(summary_of(c.file), c.expected) << c.name;
}

// This track has neither tkhd nor smhd, its stsz holds 15,000 four-byte sizes (60,000 bytes), and
// a cover of over 60,000 bytes sits between two tag items, both of which must still be found.
TEST(Mp4Summary, ReadsLittleOfTheAudioTheCoverAndTheSampleTables) {
    const std::string cover = box("covr", data_box("\xFF\xD8\xFF\xE0" + zeros(60'000), 13));
    const std::string sizes = full_box("stsz", be32(0) + be32(15000) + zeros(60'000));
    const std::string entry = aac_entry(2, 44100);
    const std::string table = full_box("stsd", be32(1) + entry) + sizes;
    const std::string trak =
        box("trak", box("mdia", mdhd(44100, 441000) + hdlr("soun") + box("minf", box("stbl", table))));
    const std::string moov =
        box("moov", mvhd(1000, 10000) + trak +
                        tag_items(item("nam", data_box("Title")) + cover + item("ART", data_box("A"))));
    const std::string head = ftyp + audio;
    RecordedBytes bytes(head + moov);
    const auto summary = formats::read_mp4_summary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->title, "Title");
    EXPECT_EQ(summary->artist, "A");
    EXPECT_EQ(summary->bitrate, 128);

    // Of each box it skips, only what comes along with the header before it.
    const auto begin_of = [&](const std::string& piece) {
        // A piece's file offset: the head, then the piece's first position inside moov.
        return static_cast<std::int64_t>(head.size() + moov.find(piece));
    };
    // A read may run up to 4 KiB past a header it needs; anything further into a skipped box
    // counts as reading that box.
    constexpr std::int64_t along = 4096;
    // With ftyp at 28 bytes and head at 160,028, bytes 4,124 to 160,028 of the media box must stay
    // unread.
    EXPECT_FALSE(bytes.read_any(static_cast<std::int64_t>(ftyp.size()) + along, static_cast<std::int64_t>(head.size())));
    EXPECT_FALSE(bytes.read_any(begin_of(cover) + along, begin_of(cover) + static_cast<std::int64_t>(cover.size())));
    EXPECT_FALSE(bytes.read_any(begin_of(sizes) + along, begin_of(sizes) + static_cast<std::int64_t>(sizes.size())));
    EXPECT_LT(bytes.bytes_read(), 16 * 1024);
}

// The upper-case ".M4A" name is still read, and the title falls back to the file name because the
// only tag is an artist.
TEST(Mp4Summary, AudioFileOfThisFormatGetsItsSummary) {
    testing_support::TempDir dir;
    const auto file =
        dir.write("Song.M4A", ftyp + movie(aac_track(), tag_items(item("ART", data_box("Artist")))) + audio);
    testing_support::RecordingErrorReporter errors;
    formats::TAudioFile a(errors);
    a.GetAudioInfo(file.string());
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_TRUE(a.Valid);
    EXPECT_EQ(a.Format, "AAC");
    EXPECT_EQ(a.Title, "Song.M4A");
    EXPECT_EQ(a.Artist, "Artist");
    EXPECT_EQ(a.Duration, 10u);
    EXPECT_EQ(a.Bitrate, 128);
    EXPECT_EQ(a.Samplerate, 44100);
    EXPECT_EQ(a.ChannelMode, "Stereo");
    EXPECT_EQ(a.FileSize, static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

}  // namespace
