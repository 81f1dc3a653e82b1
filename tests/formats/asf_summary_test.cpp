/*
 * Tests read_asf_summary on whole WMA files built from the fixtures: each case gives the header
 * objects and the summary expected, or no summary when the header cannot be read. Every file is
 * padded by a data object to 160,000 bytes, so over the 10 s of play both the stream's 16,000
 * bytes a second and the file's size give 128 kbit/s. Further tests check that a picture value and
 * the packets are skipped rather than read, and that TAudioFile takes this summary for a .wma
 * file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "asf_fixtures.h"
#include "fake_seams.h"
#include "formats/audio_file.h"
#include "formats/format_summary.h"
#include "summary_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace summary_fixtures;
using namespace asf_fixtures;

using formats::FormatSummary;

// Ten seconds of audio behind three seconds of preroll.
const std::string properties = file_properties(130'000'000, 3000);

// A whole file of 160 000 bytes.
std::string wma(std::string_view objects, std::uint32_t count) {
    const std::string head = header(objects, count);
    // The data object fills the rest of the 160,000 bytes; a header over 159,976 bytes would leave
    // it less than its own 24-byte header.
    return head + data_object(160'000 - head.size());
}

std::optional<FormatSummary> summary_of(const std::string& file) {
    return summary_fixtures::summary_of(formats::read_asf_summary, file);
}

// The summary expected when no tag is found: the stream's 44100 Hz and two channels, with the
// duration and bitrate as given.
FormatSummary untagged(std::uint32_t duration = 10, int bitrate = 128) {
    FormatSummary summary;
    summary.format = "WMA";
    summary.duration = duration;
    summary.bitrate = bitrate;
    summary.samplerate = 44100;
    summary.channels = 2;
    return summary;
}

FormatSummary untagged_with(
    std::initializer_list<std::pair<std::string FormatSummary::*, std::string>> fields) {
    return with_fields(untagged(), fields);
}

TEST(AsfSummary, ReadsStreamAndTags) {
    struct Case {
        const char* name;
        std::string file;
        std::optional<FormatSummary> expected;
    };
    // Its 5005-byte value lies between the genres, and the case still expects both genres, so the
    // reader has to step over it by its length.
    const std::string picture = descriptor(u"WM/Picture", 1, "\x03" + le32(5000) + zeros(5000));
    // An object of another GUID holding a nested 40-byte object (24-byte header, 16-byte body);
    // the case expects it to change nothing in the summary.
    const std::string extension =
        object("5FBF03B5-A92E-11CF-8EE3-00C00C205365",
               zeros(18) + le32(40) + object("00000000-0000-0000-0000-000000000000", zeros(16)));
    const std::string description = content_description(u"Title", u"Artist", u"Comment");
    // What decides the results: with count 2 the content description in the third object is not
    // read, so no title; of the three genre descriptors only the two non-empty ones count, joined
    // by "; "; an object size below 24, or any length that runs past its object or the header,
    // gives no summary.
    const Case cases[] = {
        {"every tag", wma(properties + audio_stream() + description + all_descriptors(), 4),
         untagged_with({{&FormatSummary::title, "Title"},
                        {&FormatSummary::artist, "Artist"},
                        {&FormatSummary::comment, "Comment"},
                        {&FormatSummary::album, "Album"},
                        {&FormatSummary::year, "2019"},
                        {&FormatSummary::genre, "Jazz"}})},
        {"no tags, objects in another order", wma(audio_stream() + properties, 2), untagged()},
        {"empty texts",
         wma(properties + audio_stream() + content_description(u"", u"", u"") + extended_description(0, ""),
             4),
         untagged()},
        {"several genres; a picture, a number and other names passed",
         wma(properties + audio_stream() + extension +
                 extended_description(6, text_descriptor(u"WM/Genre", u"Rock") + picture +
                                             descriptor(u"WM/Year", 3, le32(2019)) +
                                             text_descriptor(u"WM/AlbumArtist", u"Various") +
                                             text_descriptor(u"WM/Genre", u"") +
                                             text_descriptor(u"WM/Genre", u"Pop")),
             4),
         untagged_with({{&FormatSummary::genre, "Rock; Pop"}})},
        {"the audio stream behind a video stream",
         wma(properties + stream_properties(video_media, zeros(40)) + audio_stream(), 3), untagged()},
        {"bitrate over the file when the stream tells none", wma(properties + audio_stream(0), 2),
         untagged()},
        {"preroll longer than the play", wma(file_properties(10'000'000, 3000) + audio_stream(), 2),
         untagged(0, 128)},
        {"unpaired surrogates",
         wma(properties + audio_stream() + content_description(u"A\xD800!", u"\xDC00", u""), 3),
         untagged_with(
             {{&FormatSummary::title, "A\xEF\xBF\xBD!"}, {&FormatSummary::artist, "\xEF\xBF\xBD"}})},
        {"an object count below the objects", wma(properties + audio_stream() + description, 2), untagged()},

        {"empty file", "", std::nullopt},
        {"not ASF", std::string(200, 'x'), std::nullopt},
        {"cut in the header", wma(properties + audio_stream() + description, 3).substr(0, 200), std::nullopt},
        {"no file properties", wma(audio_stream(), 1), std::nullopt},
        {"no audio stream", wma(properties + stream_properties(video_media, zeros(40)), 2), std::nullopt},
        {"an object smaller than its header",
         wma(properties + audio_stream() + guid(audio_media) + le64(8), 3), std::nullopt},
        {"an object passing the header's end",
         wma(properties + audio_stream() + guid(audio_media) + le64(1000), 3), std::nullopt},
        {"texts passing their object",
         wma(properties + audio_stream() +
                 object("75B22633-668E-11CF-A6D9-00AA0062CE6C", le16(100) + zeros(8) + "ab"),
             3),
         std::nullopt},
        {"a descriptor passing its object",
         wma(properties + audio_stream() + extended_description(2, text_descriptor(u"WM/Genre", u"Rock")), 3),
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(summary_of(c.file), c.expected) << c.name;
}

TEST(AsfSummary, ReadsNeitherPictureNorAudio) {
    const std::string picture_bytes = "\xFF\xD8\xFF\xE0" + zeros(20'000);
    // A 20,000-byte value between the two tags the test expects.
    const std::string picture = descriptor(u"WM/Picture", 1, picture_bytes);
    const std::string head =
        header(properties + audio_stream() +
                   extended_description(3, text_descriptor(u"WM/Genre", u"Rock") + picture +
                                               text_descriptor(u"WM/AlbumTitle", u"Album")),
               3);
    // Reading through RecordedBytes lets the checks below look at the reads made as well as at the
    // summary.
    RecordedBytes bytes(head + data_object(100'000));
    const auto summary = formats::read_asf_summary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->genre, "Rock");
    EXPECT_EQ(summary->album, "Album");

    const auto picture_at = static_cast<std::int64_t>(head.find(picture_bytes));
    EXPECT_FALSE(bytes.read_any(picture_at, picture_at + static_cast<std::int64_t>(picture_bytes.size())));
    // The data object starts where the header ends; with a 20,000-byte picture and 100,000 bytes
    // of packets, a total of under 1000 bytes read shows both were passed over.
    EXPECT_FALSE(bytes.read_any(static_cast<std::int64_t>(head.size()), bytes.size()));
    std::int64_t total = 0;
    for (const auto& read : bytes.reads) total += read.second;
    EXPECT_LT(total, 1000);
}

TEST(AsfSummary, AudioFileOfThisFormatGetsItsSummary) {
    testing_support::TempDir dir;
    // No content description is added, so the title expected is the file name, while the album
    // comes from the extended description.
    const auto file = dir.write("Song.wma", wma(properties + audio_stream() + all_descriptors(), 3));
    testing_support::RecordingErrorReporter errors;
    formats::TAudioFile a(errors);
    a.GetAudioInfo(file.string());
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_TRUE(a.Valid);
    EXPECT_EQ(a.Format, "WMA");
    EXPECT_EQ(a.Title, "Song.wma");
    EXPECT_EQ(a.Album, "Album");
    EXPECT_EQ(a.Duration, 10u);
    EXPECT_EQ(a.Bitrate, 128);
    EXPECT_EQ(a.ChannelMode, "Stereo");
}

}  // namespace
