/*
 * Tests render_id3v2, which turns a tag already read into a TID3v2Tag into the bytes of a tag of a
 * chosen version. Each case stores frames in a source version with the fixtures and reads them
 * through read_tag. It then renders them and reads the result back with expect_frames, comparing
 * identifiers and bodies in order. Text encodings are changed to what the target version allows,
 * and date and people frames are split or joined. Frames with no form in the target are left out,
 * and a tag with nothing left renders as no bytes. Pictures follow a PictureRule, and the result
 * carries a count of dropped pictures beside the bytes.
 */
#include "tags/id3v2_render.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "id3v2_fixtures.h"
#include "jpeg_fixtures.h"

namespace tags {
namespace {

using namespace id3v2_fixtures;
using namespace std::string_literals;

using Frame = std::pair<std::string, std::string>;  // identifier, body

// Bodies of text in each encoding; UTF-16 with its byte-order mark.
std::string utf8(std::string_view text) {
    // The leading byte is the ID3v2 text-encoding byte, and 3 marks UTF-8, which only version 2.4
    // defines.
    return '\x03' + std::string(text);
}
std::string utf16(std::u16string_view text) {
    // Encoding 1's form: the byte-order mark FF FE means little-endian, so each code unit is
    // written low byte first. The encoding byte itself is left to the caller.
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}
std::string utf16be(std::u16string_view text) {
    std::string bytes;
    // Encoding 2 carries no byte-order mark and is big-endian, so the high byte comes first.
    for (const char16_t c : text) bytes += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return bytes;
}

std::string stored_frame(std::uint8_t version, const Frame& frame, std::uint8_t status = 0) {
    // Version 2 frame headers have no flag bytes, so status is ignored there. Every version other
    // than 2 and 3 is built as a 2.4 frame.
    if (version == 2) return frame2(frame.first, frame.second);
    return version == 3 ? frame3(frame.first, frame.second, status) : frame4(frame.first, frame.second, status);
}

TID3v2Tag read_tag(std::uint8_t version, const std::vector<Frame>& frames) {
    std::string content;
    for (const Frame& frame : frames) content += stored_frame(version, frame);
    TID3v2Tag tag;
    // EXPECT rather than ASSERT, as gtest's ASSERT can only be used in functions returning void. A
    // failed read is reported, and the tag is still returned.
    EXPECT_EQ(tag.ReadFromBytes(id3_tag(version, content)), TagResult::Success);
    return tag;
}

// Reads the rendered tag back with our own reader: the version asked for, no
// padding, every flag clear, and exactly the expected frames.
void expect_frames(const std::string& rendered, std::uint8_t version, const std::vector<Frame>& expected) {
    // A render with no frames yields no bytes at all, not an empty tag.
    if (expected.empty()) {
        EXPECT_EQ(rendered, "");
        return;
    }
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromBytes(rendered), TagResult::Success);
    EXPECT_EQ(tag.Version, version);
    // Byte 5 of the ten-byte header holds the tag flags, and rendering must leave them all clear.
    EXPECT_EQ(rendered[5], '\0') << "tag flags";
    // The whole rendered string must be the tag, so no padding follows the last frame.
    EXPECT_EQ(tag.TagSize, rendered.size());
    EXPECT_FALSE(tag.UsePadding);
    std::vector<Frame> frames;
    for (const TID3v2Frame& frame : tag.FrameList) {
        frames.emplace_back(frame.ID, frame.Data);
        EXPECT_EQ(frame.status_flags(), 0) << frame.ID;
        EXPECT_EQ(frame.format_flags(), 0) << frame.ID;
    }
    // Compared as a vector, so the order of frames and repeats count too.
    EXPECT_EQ(frames, expected);
}

// name labels failures; source frames are stored in the source version, and expected holds what
// reading the rendered tag must give.
struct Case {
    const char* name;
    std::vector<Frame> source;
    std::vector<Frame> expected;
};

void expect_rendered(const Case& c, std::uint8_t from, std::uint8_t to) {
    SCOPED_TRACE(c.name);
    const RenderedTag rendered = render_id3v2(read_tag(from, c.source), to);
    expect_frames(rendered.bytes, to, c.expected);
    // None of the cases passed here carries a picture, so nothing can be dropped.
    EXPECT_EQ(rendered.dropped_pictures, 0);
}

TEST(ID3v2Render, FramesOfVersion24BecomeVersion23Frames) {
    // UTF-8 becomes 8-bit text with encoding 0 when every character fits the code page, and UTF-16
    // with a byte-order mark otherwise. UTF-16BE is converted the same way. Nul-separated values
    // are joined with a slash. TDRC 2019-05-06T14:30:15 splits into TYER 2019, TDAT 0605 (day,
    // then month) and TIME 1430, losing the seconds. TIPL and TMCL merge into one IPLS. Only the
    // first of a repeated frame stays, so the TYER made from TDRC beats the stored TYER. Frames
    // with no 2.3 form are left out.
    const Case cases[] = {
        {"UTF-8 that the code page holds", {{"TIT2", utf8("Caf\xC3\xA9 \xE2\x82\xAC")}}, {{"TIT2", "\0Caf\xE9 \x80"s}}},
        {"UTF-8 that it does not", {{"TPE1", utf8("\xD0\x9C\xD0\xB8\xD1\x80")}}, {{"TPE1", "\x01" + utf16(u"Мир")}}},
        {"UTF-16BE", {{"TALB", "\x02" + utf16be(u"Ünï")}}, {{"TALB", "\0\xDCn\xEF"s}}},
        {"8-bit and UTF-16 stay byte for byte",
         {{"TCOM", latin1("Bach")}, {"TEXT", "\x01" + utf16(u"Ἀ")}},
         {{"TCOM", latin1("Bach")}, {"TEXT", "\x01" + utf16(u"Ἀ")}}},
        {"values joined by a slash",
         {{"TPE2", "\0A\0B\0"s}, {"TCON", "\x01" + utf16(u"Rock") + "\0\0"s + utf16(u"Pop")}},
         {{"TPE2", latin1("A/B")}, {"TCON", "\x01" + utf16(u"Rock/Pop")}}},
        {"user text, comment, URL and terms in UTF-8",
         {{"TXXX", utf8("K\xC3\xA9y\0v1\0v2"s)},
          {"COMM", utf8("eng\0\xC3\x87" "a va"s)},
          {"WXXX", utf8("\xD0\x96\0http://x"s)},
          {"USER", utf8("engFree")}},
         {{"TXXX", "\0K\xE9y\0v1/v2"s},
          {"COMM", "\0eng\0\xC7" "a va"s},
          {"WXXX", "\x01" + utf16(u"Ж") + "\0\0http://x"s},
          {"USER", "\0engFree"s}}},
        {"recording time", {{"TDRC", utf8("2019-05-06T14:30:15")}},
         {{"TYER", latin1("2019")}, {"TDAT", latin1("0605")}, {"TIME", latin1("1430")}}},
        {"original release time", {{"TDOR", latin1("1987-03-01")}}, {{"TORY", latin1("1987")}}},
        {"people lists: one IPLS",
         {{"TIPL", "\x03producer\0Ann\0mix\0Bo"s}, {"TMCL", latin1("piano\0Cy"s)}},
         {{"IPLS", "\0producer\0Ann\0mix\0Bo"s}}},
        {"musician credits alone", {{"TMCL", latin1("piano\0Cy"s)}}, {{"IPLS", latin1("piano\0Cy"s)}}},
        {"unknown frames kept",
         {{"TCMP", utf8("1")}, {"NCON", "\x01\x02\x03"s}, {"XMP3", "x"}},
         {{"TCMP", latin1("1")}, {"NCON", "\x01\x02\x03"s}, {"XMP3", "x"}}},
        {"a repeated text frame: the first",
         {{"TDRC", latin1("2001")}, {"TYER", latin1("1999")}, {"TIT2", latin1("a")}, {"TIT2", latin1("b")}},
         {{"TYER", latin1("2001")}, {"TIT2", latin1("a")}}},
        {"nothing left: no tag at all",
         {{"TSOP", latin1("Beatles, The")}, {"TSOA", latin1("a")}, {"TSOT", latin1("t")}, {"TDRL", latin1("2020")},
          {"TDTG", latin1("2020")}, {"TDEN", latin1("2020")}, {"TMOO", latin1("calm")}, {"TPRO", latin1("p")},
          {"TSST", latin1("s")}, {"RVA2", "track\0\x01\0\0\0"s}, {"EQU2", "\0eq\0"s}, {"SEEK", "\0\0\0\x10"s},
          {"SIGN", "\x01sig"s}, {"ASPI", "\0\0\0\0"s}, {"SYLT", utf8("eng\x02\x01\0l\0\0\0\0\0"s)}},
         {}},
    };
    for (const Case& c : cases) expect_rendered(c, 4, 3);
}

TEST(ID3v2Render, FramesOfVersion23BecomeVersion24Frames) {
    // TYER, TDAT and TIME join into one TDRC: TDAT 0605 gives day 06 and month 05, so 2019-05-06,
    // then TIME 0730 adds T07:30. A TIME without a TDAT is dropped. A year that is not four digits
    // loses every date part, leaving no tag. 8-bit and UTF-16 text is valid in both versions and
    // so keeps its bytes.
    const Case cases[] = {
        {"year, date and time", {{"TIME", latin1("0730")}, {"TYER", latin1("2019")}, {"TDAT", latin1("0605")}},
         {{"TDRC", latin1("2019-05-06T07:30")}}},
        {"year and date", {{"TYER", latin1("2019")}, {"TDAT", latin1("3112")}}, {{"TDRC", latin1("2019-12-31")}}},
        {"a time without a date", {{"TYER", latin1("2019")}, {"TIME", latin1("0730")}}, {{"TDRC", latin1("2019")}}},
        {"no four-digit year", {{"TYER", latin1("'99")}, {"TDAT", latin1("0605")}}, {}},
        {"original release year", {{"TORY", latin1("1987")}}, {{"TDOR", latin1("1987")}}},
        {"people list", {{"IPLS", "\0producer\0Ann\0"s}}, {{"TIPL", "\0producer\0Ann\0"s}}},
        {"frames without a 2.4 form",
         {{"TRDA", latin1("June 2")}, {"TSIZ", latin1("1000")}, {"EQUA", "\x10\0"s}, {"RVAD", "\x03\x10"s},
          {"TIT2", latin1("kept")}},
         {{"TIT2", latin1("kept")}}},
        {"text stays byte for byte", {{"TPE1", latin1("AC/DC")}, {"TALB", "\x01" + utf16(u"Ж")}},
         {{"TPE1", latin1("AC/DC")}, {"TALB", "\x01" + utf16(u"Ж")}}},
    };
    for (const Case& c : cases) expect_rendered(c, 3, 4);
}

TEST(ID3v2Render, DatesOfVersion24ForVersion23) {
    // Each timestamp is stored as TDRC. Only the parts of the date that are complete carry over: a
    // month alone gives just TYER, and an hour without minutes gives TIME 1400. Single-digit
    // fields stop after the year, and text that does not begin with a four-digit year gives
    // nothing.
    const std::pair<const char*, std::vector<Frame>> cases[] = {
        {"2019", {{"TYER", latin1("2019")}}},
        {"2019-05", {{"TYER", latin1("2019")}}},
        {"2019-05-06", {{"TYER", latin1("2019")}, {"TDAT", latin1("0605")}}},
        {"2019-05-06T14", {{"TYER", latin1("2019")}, {"TDAT", latin1("0605")}, {"TIME", latin1("1400")}}},
        {"2019-5-6", {{"TYER", latin1("2019")}}},
        {"circa 1990", {}},
        {"19", {}},
    };
    for (const auto& [timestamp, expected] : cases)
        expect_rendered({timestamp, {{"TDRC", latin1(timestamp)}}, expected}, 4, 3);
}

TEST(ID3v2Render, OtherVersionsAndTheSameVersion) {
    // The three-letter identifiers take their four-letter forms. TYE and TDA join into TDRC as in
    // 2.3, with TDA 0102 read as day 01 and month 02. LNK and CRM are left out.
    const Case from_v22{"2.2 frames take their later identifiers",
                        {{"TT2", latin1("T")},
                         {"TYE", latin1("2001")},
                         {"TDA", latin1("0102")},
                         {"COM", "\0eng\0c"s},
                         {"LNK", "TT2x"s},
                         {"CRM", "a\0b"s}},
                        {{"TIT2", latin1("T")}, {"TDRC", latin1("2001-02-01")}, {"COMM", "\0eng\0c"s}}};
    expect_rendered(from_v22, 2, 4);
    // A 2.4 tag rendered as 2.4 keeps its UTF-8.
    expect_rendered({"same version", {{"TIT2", utf8("\xD0\x96")}, {"TDRC", latin1("2019-05")}},
                     {{"TIT2", utf8("\xD0\x96")}, {"TDRC", latin1("2019-05")}}},
                    4, 4);
    // Neither 2 nor 5 is a version rendered to, so the result is empty.
    for (const int version : {2, 5}) EXPECT_EQ(render_id3v2(read_tag(4, {{"TIT2", latin1("T")}}), version).bytes, "");
}

TEST(ID3v2Render, FlagsAreClearedAndUnreadableBodiesLeftOut) {
    // Grouped (status flags kept by the reader, the group byte taken off),
    // then compressed with a data-length indicator.
    const std::string content = frame4("TIT2", "\x07"s + latin1("Song"), 0x60, 0x40) +
                                frame4("TALB", "\0\0\0\x10xxxx"s, 0, 0x09) + frame4("TPE1", latin1("A"));
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromBytes(id3_tag(4, content)), TagResult::Success);
    // The compressed TALB is left out. TIT2 comes back without its group byte and with every flag
    // clear.
    expect_frames(render_id3v2(tag, 3).bytes, 3, {{"TIT2", latin1("Song")}, {"TPE1", latin1("A")}});
}

TEST(ID3v2Render, PicturesKeptRemovedOrMadeBaseline) {
    // A progressive 1200 by 800 JPEG, which the Baseline rule below must re-encode.
    const std::string jpeg = jpeg_fixtures::two_colour_jpeg(1200, 800, jpeg_fixtures::Kind::Progressive);
    const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s;
    // The JPEG's frame uses the MIME type image/jpg, picture type 3 and a UTF-8 description. The
    // PNG's frame has type 4 and an empty description.
    const std::vector<Frame> frames = {{"APIC", utf8("image/jpg\0\x03" "Fr\xC3\xB6nt\0"s) + jpeg},
                                       {"TIT2", latin1("Song")},
                                       {"APIC", latin1("image/png\0\x04\0"s) + png}};
    const TID3v2Tag tag = read_tag(4, frames);

    // Keeping pictures at the same version leaves both frames exactly as stored.
    const RenderedTag kept = render_id3v2(tag, 4, {PictureRule::Keep});
    expect_frames(kept.bytes, 4, frames);
    EXPECT_EQ(kept.dropped_pictures, 0);

    // Pictures removed by the rule are not counted as dropped.
    const RenderedTag removed = render_id3v2(tag, 3, {PictureRule::Remove});
    expect_frames(removed.bytes, 3, {{"TIT2", latin1("Song")}});
    EXPECT_EQ(removed.dropped_pictures, 0);

    // The JPEG is re-encoded as baseline and scaled from 1200 by 800 to 300 by 200. The PNG cannot
    // be handled this way, so it is dropped and counted.
    const RenderedTag baseline = render_id3v2(tag, 3, {PictureRule::Baseline, 300});
    EXPECT_EQ(baseline.dropped_pictures, 1) << "the PNG";
    TID3v2Tag again;
    ASSERT_EQ(again.ReadFromBytes(baseline.bytes), TagResult::Success);
    ASSERT_EQ(again.FrameList.size(), 2u);
    EXPECT_EQ(again.FrameList[0].ID, "APIC");
    std::string picture;
    const FramePicture info = again.FrameList[0].GetPicture(picture);
    // The nonstandard image/jpg is written back as image/jpeg.
    EXPECT_EQ(info.mime_type, "image/jpeg");
    EXPECT_EQ(info.picture_type, 3);
    EXPECT_EQ(info.description, u"Frönt");
    EXPECT_EQ(again.FrameList[0].Data[0], '\0') << "the description in the 8-bit code page";
    // 0xC0 is the start-of-frame marker of a baseline JPEG.
    EXPECT_EQ(jpeg_fixtures::frame_marker(picture), 0xC0);
    const jpeg_fixtures::Decoded decoded = jpeg_fixtures::decode(picture);
    EXPECT_EQ(decoded.width, 300);
    EXPECT_EQ(decoded.height, 200);
    EXPECT_EQ(again.FrameList[1].ID, "TIT2");
}

}  // namespace
}  // namespace tags
