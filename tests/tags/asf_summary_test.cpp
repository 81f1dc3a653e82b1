/*
 * Builds ASF files byte by byte and checks the summary that tags::read_asf_summary makes from
 * them. The summary covers duration, bitrate, rate and channels, the content description texts and
 * the WM/ text descriptors. Every object is a 16-byte GUID, a 64-bit little-endian size and a
 * body. The header object carries an object count and is followed by a data object padded so the
 * whole file is 160 000 bytes. Valid cases compare against untagged() with some text fields set.
 * Damaged or incomplete files must give no summary. A separate test checks through RecordedBytes
 * that neither the picture nor the audio data is read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "fake_seams.h"
#include "tags/audio_file.h"
#include "summary_fixtures.h"
#include "tags/format_summary.h"
#include "temp_dir.h"

namespace {

using namespace summary_fixtures;

using tags::FormatSummary;

// The first three fields little-endian, as ASF stores GUIDs.
std::string guid(std::string_view text) {
    std::string out;
    // The first field's four bytes come in reverse order (characters 6, 4, 2, 0), then the next
    // two 2-byte fields each reversed, then the last eight bytes as written. For example,
    // "75B22630-…" starts with the bytes 30 26 B2 75.
    for (const std::size_t i : {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34})
        out += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    return out;
}

std::string object(std::string_view id, std::string_view body) {
    // 24 is the 16-byte GUID plus the 8-byte size, so the size field counts the whole object.
    return guid(id) + le64(24 + body.size()) + std::string(body);
}

std::string header(std::string_view objects, std::uint32_t count) {
    // 30 is the GUID, the size, the 32-bit object count and the two trailing bytes. The count is
    // passed separately, so a test can make it disagree with the objects given.
    return guid("75B22630-668E-11CF-A6D9-00AA0062CE6C") + le64(30 + objects.size()) + le32(count) +
           "\x01\x02" + std::string(objects);
}

// A data object header and packets, never read.
std::string data_object(std::size_t size) {
    // size must be at least 24. The filler makes the object exactly size bytes long.
    return object("75B22636-668E-11CF-A6D9-00AA0062CE6C", std::string(size - 24, '\x5A'));
}

// Play duration in 100 ns, preroll in ms.
std::string file_properties(std::uint64_t play_duration, std::uint64_t preroll) {
    // The play duration is written into two consecutive 64-bit fields, followed by the preroll and
    // four 32-bit values, the last of them 128000.
    return object("8CABDCA1-A947-11CF-8EE4-00C00C205365",
                  zeros(16) + le64(0) + zeros(16) + le64(play_duration) + le64(play_duration) +
                      le64(preroll) + le32(2) + le32(3200) + le32(3200) + le32(128000));
}

constexpr std::string_view audio_media = "F8699E40-5B4D-11CF-A8FD-00805F5C442B";
constexpr std::string_view video_media = "BC19EFC0-5B4D-11CF-A8FD-00805F5C442B";

// The stream's type-specific data: for audio a WAVEFORMATEX.
std::string stream_properties(std::string_view type, std::string_view format) {
    return object("B7DC0791-A9B7-11CF-8EE6-00C00C205365", guid(type) + zeros(16) + le64(0) +
                                                              le32(format.size()) + le32(0) + le16(1) +
                                                              le32(0) + std::string(format));
}

std::string wma_format(int channels, std::uint32_t rate, std::uint32_t bytes_per_second) {
    // The 16-bit fields are the format tag, channels, a block size of 2973, 16 bits per sample and
    // an extra size of 10. The extra size matches the 10 zero bytes that follow.
    return le16(0x161) + le16(channels) + le32(rate) + le32(bytes_per_second) + le16(2973) + le16(16) +
           le16(10) + zeros(10);
}

std::string audio_stream(std::uint32_t bytes_per_second = 16000) {
    // 16 000 bytes per second is 128 kbit/s, the bitrate untagged() expects by default.
    return stream_properties(audio_media, wma_format(2, 44100, bytes_per_second));
}

// UTF-16LE with the terminating zero.
std::string utf16(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out += le16(c);
    return out + le16(0);
}

std::string content_description(std::u16string_view title, std::u16string_view author,
                                std::u16string_view description) {
    const std::string texts[] = {utf16(title), utf16(author), utf16(u"(c)"), utf16(description), utf16(u"")};
    std::string lengths, strings;
    for (const std::string& text : texts) {
        lengths += le16(text.size());
        strings += text;
    }
    return object("75B22633-668E-11CF-A6D9-00AA0062CE6C", lengths + strings);
}

std::string descriptor(std::u16string_view name, std::uint32_t type, std::string_view value) {
    // The name length counts the UTF-16 bytes including the terminator. For example, u"IsVBR" is
    // 12 bytes. The 16-bit type and value length follow.
    return le16(utf16(name).size()) + utf16(name) + le16(type) + le16(value.size()) + std::string(value);
}

std::string text_descriptor(std::u16string_view name, std::u16string_view value) {
    return descriptor(name, 0, utf16(value));
}

std::string extended_description(std::uint32_t count, std::string_view descriptors) {
    return object("D2D0A440-E307-11D2-97F0-00A0C95EA850", le16(count) + std::string(descriptors));
}

std::string all_descriptors() {
    // The count of 4 matches the four descriptors. The IsVBR descriptor has type 2 and fills no
    // field of the summary.
    return extended_description(
        4, text_descriptor(u"WM/AlbumTitle", u"Album") + text_descriptor(u"WM/Year", u"2019") +
               text_descriptor(u"WM/Genre", u"Jazz") + descriptor(u"IsVBR", 2, le32(0)));
}

// Ten seconds of audio behind three seconds of preroll.
const std::string properties = file_properties(130'000'000, 3000);

// A whole file of 160 000 bytes.
std::string wma(std::string_view objects, std::uint32_t count) {
    const std::string head = header(objects, count);
    // The data object takes whatever the header leaves of 160 000 bytes. Over the 13 s of play
    // minus 3 s of preroll in properties, that is 160 000 × 8 / 10 = 128 kbit/s.
    return head + data_object(160'000 - head.size());
}

std::optional<FormatSummary> summary_of(const std::string& file) {
    return summary_fixtures::summary_of(tags::read_asf_summary, file);
}

// The values every valid case shares: duration in seconds, bitrate in kbit/s, and 44 100 Hz stereo
// from wma_format.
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
    // A type-1 descriptor whose value starts with the byte 03 and a 32-bit 5000, followed by 5000
    // zero bytes. Its contents must not reach any field.
    const std::string picture = descriptor(u"WM/Picture", 1, "\x03" + le32(5000) + zeros(5000));
    // An object that holds a nested object after 18 zero bytes and a 32-bit 40. The nested object
    // is 24 + 16 = 40 bytes, so the stated length matches it. The summary must not be affected by
    // it.
    const std::string extension =
        object("5FBF03B5-A92E-11CF-8EE3-00C00C205365",
               zeros(18) + le32(40) + object("00000000-0000-0000-0000-000000000000", zeros(16)));
    const std::string description = content_description(u"Title", u"Artist", u"Comment");
    // For valid files, each count equals the objects given, except where a case sets it lower on
    // purpose. With a count below the objects, objects past the count are not read: the
    // description is ignored. Several genres are joined with "; " and an empty one is dropped. A
    // negative play time after the preroll becomes a duration of 0. Unpaired UTF-16 surrogates
    // become U+FFFD, whose UTF-8 bytes are EF BF BD. The later cases must yield nothing: a
    // truncated header, missing file or audio properties, sizes below 24 or past the header, a
    // first text length of 100 with two bytes left, and a descriptor count of 2 with one
    // descriptor present.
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
    // The picture value is over 20 000 bytes, far more than the rest of the header, so a reader
    // that touched it would exceed the limit below.
    const std::string picture_bytes = "\xFF\xD8\xFF\xE0" + zeros(20'000);
    const std::string picture = descriptor(u"WM/Picture", 1, picture_bytes);
    const std::string head =
        header(properties + audio_stream() +
                   extended_description(3, text_descriptor(u"WM/Genre", u"Rock") + picture +
                                               text_descriptor(u"WM/AlbumTitle", u"Album")),
               3);
    // RecordedBytes serves the bytes to the reader and keeps a record of each read it makes.
    RecordedBytes bytes(head + data_object(100'000));
    const auto summary = tags::read_asf_summary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->genre, "Rock");
    EXPECT_EQ(summary->album, "Album");

    const auto picture_at = static_cast<std::int64_t>(head.find(picture_bytes));
    EXPECT_FALSE(bytes.read_any(picture_at, picture_at + static_cast<std::int64_t>(picture_bytes.size())));
    // Nothing from the 100 000-byte data object after the header may be read.
    EXPECT_FALSE(bytes.read_any(static_cast<std::int64_t>(head.size()), bytes.size()));
    std::int64_t total = 0;
    for (const auto& read : bytes.reads) total += read.second;
    // The second member of every recorded read, summed, must stay under 1000.
    EXPECT_LT(total, 1000);
}

TEST(AsfSummary, AudioFileOfThisFormatGetsItsSummary) {
    testing_support::TempDir dir;
    const auto file = dir.write("Song.wma", wma(properties + audio_stream() + all_descriptors(), 3));
    testing_support::RecordingErrorReporter errors;
    // Goes through TAudioFile as a program would, choosing the format by the .wma name. The
    // reporter must receive no error reports.
    tags::TAudioFile a(errors);
    a.GetAudioInfo(file.string());
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_TRUE(a.Valid);
    EXPECT_EQ(a.Format, "WMA");
    // Without a content description object, the title is the file name.
    EXPECT_EQ(a.Title, "Song.wma");
    EXPECT_EQ(a.Album, "Album");
    EXPECT_EQ(a.Duration, 10u);
    EXPECT_EQ(a.Bitrate, 128);
    EXPECT_EQ(a.ChannelMode, "Stereo");
}

}  // namespace
