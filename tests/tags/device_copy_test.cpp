// Copies made for a device, worked out from real files: which tag goes at
// the head, which bytes are the audio, what ends the copy, and that the
// source is only read.
#include "tags/device_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "id3v1_fixtures.h"
#include "id3v2_fixtures.h"
#include "jpeg_fixtures.h"
#include "seams/error_reporter.h"
#include "tags/id3v1_tag.h"
#include "temp_dir.h"

namespace tags {
namespace {

namespace fs = std::filesystem;
using namespace id3v2_fixtures;
using namespace std::string_literals;
using testing_support::read_file;
using testing_support::TempDir;

// Any text reported while the ID3v1 layer reads a copy fails the current test.
class UnexpectedErrors : public seams::ErrorReporter {
public:
    void report(std::string_view text) override { ADD_FAILURE() << text; }
};

// Position-dependent bytes, so a copy that starts or ends in the wrong place cannot match.
const std::string song_audio = audio(3000);
// An ID3v1.1 block with track 5 and genre 17.
const std::string old_id3v1 = id3v1_fixtures::id3v1_block("Old title", 5, 17);

// A 2.4 tag closed by a footer, which the audio follows.
std::string with_footer(std::string_view content) {
    // Flag 0x10 in a 2.4 header announces a footer. The footer repeats the header with "3DI" in
    // place of "ID3" and the same four syncsafe size bytes (offsets 6 to 9 of the tag), and the
    // audio starts after it.
    const std::string tag = id3_tag(4, content, 0, 0x10);
    return tag + "3DI\x04\0\x10"s + tag.substr(6, 4);
}

// The copy's bytes, put together as a writer puts them.
std::string assembled(const DeviceCopy& copy, const std::string& source) {
    const platform::CopySource& bytes = copy.bytes;
    // The source's bytes from `begin` up to `end` sit between the new head and tail. `end` is
    // dereferenced, so every copy here must have an end set.
    return bytes.head + source.substr(bytes.begin, *bytes.end - bytes.begin) + bytes.tail;
}

TEST(DeviceCopy, HeadAudioAndTailForEachKindOfSource) {
    // The title is longer than the 30 bytes ID3v1 holds. The artist is in UTF-8 (encoding 3) and
    // must appear in `made_id3v1` in its 8-bit form. TYER matches the fixture's fixed year, TRCK
    // "3/12" gives track 3, TCON "(17)" gives genre 17, and the COMM text feeds the ID3v1 comment.
    const std::string tag23 =
        id3_tag(3,
                frame3("TIT2", latin1("A title longer than thirty characters")) +
                    frame3("TPE1", "\x03Mot\xC3\xB6rhead"s) + frame3("TALB", latin1("Album")) +
                    frame3("TYER", latin1("1999")) + frame3("TRCK", latin1("3/12")) + frame3("TCON", latin1("(17)")) +
                    frame3("COMM", "\0eng\0Nice"s),
                40);
    const std::string tag24 = id3_tag(4, frame4("TIT2", latin1("Song")) + frame4("TDRC", latin1("2003-05-01")), 20);
    const std::string tag22 = id3_tag(2, frame2("TT2", latin1("Old")));
    const std::string footer24 = with_footer(frame4("TIT2", latin1("Song")));
    // A frame that claims more bytes than the tag holds.
    const std::string damaged = id3_tag(3, "TIT2\x00\x00\x10\x00\x00\x00xyz"s);
    // The expected ID3v1 made from `tag23` holds the first 30 characters of the title, track 3,
    // genre 17, the artist and the album.
    std::string made_id3v1 = id3v1_fixtures::id3v1_block("A title longer than thirty cha", 3, 17, "Mot\xF6rhead", "Album");
    // The comment field starts at offset 97 of the block.
    made_id3v1.replace(97, 4, "Nice");

    const CopyTags as_they_are{TagForm::AsTheyAre, {}};
    const CopyTags car_stereo{TagForm::Id3v23WithId3v1, {}};
    struct Case {
        const char* what;
        std::string source;
        CopyTags tags;
        int head_version;  // 0: no head
        std::u16string title;
        std::string audio;  // the source's bytes the copy carries
        std::string tail;
    };
    // Expected behaviour by case: the car-stereo form turns a 2.4 tag into 2.3 and keeps an
    // existing ID3v1 tail, while a 2.2 tag becomes 2.3 in either form. A tag that cannot be parsed
    // goes out untouched as part of the audio, with no head. A short file starting with "TAG" is
    // under 128 bytes and so counts as audio. With no tag at all, no ID3v1 is made.
    const Case cases[] = {
        {"2.4 and ID3v1 as they are", tag24 + song_audio + old_id3v1, as_they_are, 4, u"Song", song_audio,
         old_id3v1},
        {"2.4 and ID3v1 for a car stereo", tag24 + song_audio + old_id3v1, car_stereo, 3, u"Song", song_audio,
         old_id3v1},
        {"2.3 alone as it is", tag23 + song_audio, as_they_are, 3, u"A title longer than thirty characters",
         song_audio, ""},
        {"2.3 alone gets an ID3v1 made from it", tag23 + song_audio, car_stereo, 3,
         u"A title longer than thirty characters", song_audio, made_id3v1},
        {"2.2 becomes 2.3", tag22 + song_audio, as_they_are, 3, u"Old", song_audio, ""},
        {"2.4 with a footer", footer24 + song_audio, as_they_are, 4, u"Song", song_audio, ""},
        {"no tag at all", song_audio, as_they_are, 0, u"", song_audio, ""},
        {"no tag at all for a car stereo", song_audio, car_stereo, 0, u"", song_audio, ""},
        {"ID3v1 alone for a car stereo", song_audio + old_id3v1, car_stereo, 0, u"", song_audio, old_id3v1},
        {"a damaged tag stays with the audio", damaged + song_audio, car_stereo, 0, u"", damaged + song_audio, ""},
        {"a short file that starts like ID3v1", "TAG and little else"s, car_stereo, 0, u"", "TAG and little else",
         ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path source = dir.write("music/song.mp3", c.source);
        // The modification time is moved 1000 hours back, so any write to the source during the
        // copy would show as a changed time at the end of the loop.
        const auto time = fs::last_write_time(source) - std::chrono::hours(1000);
        fs::last_write_time(source, time);

        std::error_code error;
        const std::optional<DeviceCopy> copy = device_copy(source, c.tags, error);
        ASSERT_TRUE(copy) << error.message();
        EXPECT_EQ(copy->bytes.tail, c.tail);
        EXPECT_EQ(copy->dropped_pictures, 0);

        // The copy as our own tag layer reads it.
        const std::string bytes = assembled(*copy, c.source);
        // `size`, given the source length, must match the assembled length.
        EXPECT_EQ(copy->bytes.size(std::int64_t(c.source.size())), std::int64_t(bytes.size()));
        // The audio must follow the head directly and equal the expected source bytes.
        EXPECT_EQ(bytes.substr(copy->bytes.head.size(), *copy->bytes.end - copy->bytes.begin), c.audio);
        TID3v2Tag v2;
        if (c.head_version == 0) {
            EXPECT_EQ(copy->bytes.head, "");
        } else {
            ASSERT_EQ(v2.ReadFromBytes(bytes), TagResult::Success);
            EXPECT_EQ(v2.Version, c.head_version);
            EXPECT_EQ(v2.Title(), c.title);
            // The whole head is the tag: its size field accounts for every head byte, padding
            // included.
            EXPECT_EQ(v2.TagSize, copy->bytes.head.size());
        }
        UnexpectedErrors errors;
        TID3v1Tag v1(errors);
        // An ID3v1 block must be found in the copy exactly when the copy has a tail.
        EXPECT_EQ(v1.ReadFromBytes(bytes) == TagResult::Success, !c.tail.empty());

        EXPECT_EQ(read_file(source), c.source);
        EXPECT_EQ(fs::last_write_time(source), time);
    }
}

TEST(DeviceCopy, PicturesRemovedOrMadeSmallBaselineJpegs) {
    const std::string jpeg = jpeg_fixtures::two_colour_jpeg(1200, 800, jpeg_fixtures::Kind::Progressive);
    // A PNG signature and the start of an IHDR chunk with nothing after, which cannot be decoded
    // as a picture.
    const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s;
    const std::string tag = id3_tag(3, frame3("APIC", latin1("image/jpeg\0\x03\0"s) + jpeg) +
                                           frame3("TIT2", latin1("Song")) +
                                           frame3("APIC", latin1("image/png\0\x04\0"s) + png));
    TempDir dir;
    const fs::path source = dir.write("music/song.mp3", tag + song_audio);

    std::error_code error;
    const auto removed = device_copy(source, {TagForm::Id3v23WithId3v1, {PictureRule::Remove}}, error);
    ASSERT_TRUE(removed) << error.message();
    TID3v2Tag v2;
    ASSERT_EQ(v2.ReadFromBytes(removed->bytes.head), TagResult::Success);
    ASSERT_EQ(v2.FrameList.size(), 1u);
    EXPECT_EQ(v2.FrameList[0].ID, "TIT2");
    // Removed pictures are not counted as dropped. Only pictures that the baseline rule fails to
    // convert are.
    EXPECT_EQ(removed->dropped_pictures, 0);

    const auto baseline = device_copy(source, {TagForm::Id3v23WithId3v1, {PictureRule::Baseline, 300}}, error);
    ASSERT_TRUE(baseline) << error.message();
    // The progressive JPEG is converted, and the undecodable PNG is dropped and counted.
    EXPECT_EQ(baseline->dropped_pictures, 1) << "the PNG";
    ASSERT_EQ(v2.ReadFromBytes(baseline->bytes.head), TagResult::Success);
    std::string picture;
    EXPECT_EQ(v2.GetPicture(picture, u"*"), "image/jpeg");
    EXPECT_EQ(jpeg_fixtures::frame_marker(picture), 0xC0);
    const jpeg_fixtures::Decoded decoded = jpeg_fixtures::decode(picture);
    EXPECT_EQ(decoded.width, 300);
    // 1200 x 800 fitted to 300 gives 300 x 200.
    EXPECT_EQ(decoded.height, 200);
    for (const auto* copy : {&*removed, &*baseline}) {
        // Whatever is done to the pictures, the audio is taken from the same source range,
        // directly after the original tag.
        EXPECT_EQ(copy->bytes.begin, std::int64_t(tag.size()));
        EXPECT_EQ(*copy->bytes.end, std::int64_t(tag.size() + song_audio.size()));
    }
}

TEST(DeviceCopy, ASourceThatCannotBeReadGivesAnError) {
    TempDir dir;
    // A directory named like a song, to check that it is refused as a directory.
    fs::create_directory(dir / "folder.mp3");
    struct Case {
        const char* name;
        std::error_code error;
    };
    const Case cases[] = {
        {"missing.mp3", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"folder.mp3", std::make_error_code(std::errc::is_a_directory)},
    };
    for (const Case& c : cases) {
        std::error_code error;
        // The picture rule plays no part when the source cannot be opened. Failure gives no copy
        // and sets `error` to the matching standard code.
        EXPECT_FALSE(device_copy(dir / c.name, {}, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
}  // namespace tags
