/*
 * Tests `TID3v2Frame`, one frame of an ID3v2.2, 2.3 or 2.4 tag. `read_frame` feeds it stored bytes
 * as the tag would, identifier first and then the rest through a `ByteReader`. `written` gives
 * back its stored form through `WriteToStream`. The tests cover text decoding and the choice of
 * encoding on write, frames whose flags hide the body and so stay raw, which flags survive a
 * setter, version 4 unsynchronisation, and the comment, URL, picture and rating layouts.
 */
#include "tags/id3v2_frame.h"

#include <gtest/gtest.h>

#include "id3v2_fixtures.h"

namespace tags {
namespace {

using namespace id3v2_fixtures;
using namespace std::string_literals;

// Reads one frame from its stored bytes, as the tag does: identifier first.
TID3v2Frame read_frame(std::string_view stored, std::uint8_t version) {
    // Version 2 frames have three-character identifiers. Versions 3 and 4 have four.
    const std::size_t id_length = version == 2 ? 3 : 4;
    TID3v2Frame frame(stored.substr(0, id_length), version);
    ByteReader in(stored.substr(id_length));
    EXPECT_TRUE(frame.ReadFromStream(in));
    // Nothing may be left, so the frame must consume exactly its size field and body.
    EXPECT_EQ(in.remaining(), 0u);
    return frame;
}

std::string written(TID3v2Frame& frame) {
    std::string out;
    frame.WriteToStream(out);
    return out;
}

TEST(ID3v2Frame, DecodesEveryTextEncoding) {
    struct Case {
        const char* name;
        std::string body;
        std::u16string text;
    };
    // The first body byte selects the encoding: 0 for 8-bit, 1 for UTF-16 with a byte-order mark,
    // 2 for big-endian UTF-16 without one, and 3 for UTF-8. A terminating zero is dropped, and an
    // encoding byte with no text gives empty text.
    const Case cases[] = {
        {"UTF-16, little-endian mark",
         "\x01\xFF\xFE"
         "A\0B\0\0\0"s,
         u"AB"},
        {"UTF-16, big-endian mark", "\x01\xFE\xFF\0A\0B\0\0"s, u"AB"},
        {"UTF-16, any other mark reads little-endian", "\x01\0\0A\0B\0"s, u"AB"},
        {"UTF-16 big-endian without mark", "\x02\0A\x20\xAC"s, u"A\u20AC"},
        {"UTF-8",
         "\x03Gr\xC3\xBC\xC3\x9F"
         "e\0"s,
         u"Gr\u00FC\u00DFe"},
        {"8-bit in Windows-1252, trimmed", "\x00  Caf\xE9 \x80\0"s, u"Caf\u00E9 \u20AC"},
        {"undefined encoding reads as 8-bit",
         "\x07"
         "abc"s,
         u"abc"},
        {"encoding byte alone", "\x01"s, u""},
    };
    for (const Case& c : cases) {
        const TID3v2Frame frame = read_frame(frame3("TIT2", c.body), 3);
        EXPECT_EQ(frame.GetText(), c.text) << c.name;
    }
}

TEST(ID3v2Frame, TextIsWrittenIn8BitUnlessACharacterNeedsUnicode) {
    TID3v2Frame frame("TIT2", 3);
    // Text whose characters all fit the 8-bit set is stored with encoding 0.
    frame.SetText(u"Caf\u00E9");
    EXPECT_EQ(frame.Data, "\0Caf\xE9"s);
    // The euro sign does not fit, so the whole text becomes UTF-16 with a little-endian mark.
    frame.SetText(u"5 \u20AC");
    EXPECT_EQ(frame.Data,
              "\x01\xFF\xFE"
              "5\0 \0\xAC\x20"s);
    EXPECT_EQ(frame.GetText(), u"5 \u20AC");
    // `AlwaysWriteUnicode` forces UTF-16 even for text that would fit in 8 bits.
    frame.AlwaysWriteUnicode = true;
    frame.SetText(u"A");
    EXPECT_EQ(frame.Data,
              "\x01\xFF\xFE"
              "A\0"s);
    EXPECT_EQ(written(frame), frame3("TIT2",
                                     "\x01\xFF\xFE"
                                     "A\0"s));
}

TEST(ID3v2Frame, GroupedVersion3TextKeepsItsGroupByte) {
    // Format flag 0x20 in version 3 means one group byte comes before the body. The byte is kept
    // in `GroupId`, and the text is read after it.
    TID3v2Frame frame = read_frame(frame3("TIT2", "\x07" + latin1("Song"), 0, 0x20), 3);
    EXPECT_TRUE(frame.Parsable);
    EXPECT_EQ(frame.GroupId, 7);
    EXPECT_EQ(frame.GetText(), u"Song");
    frame.SetText(u"Longer song");
    EXPECT_EQ(written(frame), frame3("TIT2", "\x07" + latin1("Longer song"), 0, 0x20));
}

TEST(ID3v2Frame, FlaggedBodiesItCannotReadAreKeptRaw) {
    struct Case {
        const char* name;
        std::string stored;
        std::uint8_t version;
    };
    // Version 3 flags 0x80 (compression) and 0x40 (encryption) hide the body. The version 4 bit
    // 0x10 is not understood. A grouping flag with no byte for the group cannot be read either.
    // Each such frame must be written back byte for byte.
    const Case cases[] = {
        {"version 3 compressed", frame3("TIT2", "\0\0\0\x10xyz-compressed"s, 0x20, 0x80), 3},
        {"version 3 encrypted", frame3("TALB", "\x01secret"s, 0, 0x40), 3},
        {"version 4 unknown format bit", frame4("TPE1", latin1("x"), 0, 0x10), 4},
        {"version 3 grouping flag on an empty body", frame3("TIT2", "", 0, 0x20), 3},
    };
    for (const Case& c : cases) {
        TID3v2Frame frame = read_frame(c.stored, c.version);
        EXPECT_FALSE(frame.Parsable) << c.name;
        EXPECT_EQ(frame.GetText(), u"") << c.name;
        EXPECT_EQ(written(frame), c.stored) << c.name;
    }
}

TEST(ID3v2Frame, ARawFrameGivenNewContentIsWrittenReadably) {
    // Compressed and grouped: after a setter only the grouping flag stays, so
    // the group byte must be written too, or the next read loses a byte.
    TID3v2Frame frame = read_frame(frame3("TIT2", "\x05\0\0\0\x10xyz"s, 0, 0xA0), 3);
    ASSERT_FALSE(frame.Parsable);
    frame.SetText(u"New");
    EXPECT_EQ(frame.GetText(), u"New");
    const std::string stored = written(frame);
    // Reading the written bytes back proves that the group byte and the grouping flag were written
    // together.
    EXPECT_EQ(read_frame(stored, 3).GetText(), u"New");
}

TEST(ID3v2Frame, Version4UnsynchronisationAndLengthIndicatorAreDroppedOnAPlainWrite) {
    // Body "\0A\xFF\xE0" stored unsynchronised as "\0A\xFF\0\xE0", behind a data-length indicator.
    TID3v2Frame frame = read_frame(frame4("TIT2",
                                          "\0\0\0\x04"
                                          "\0A\xFF\0\xE0"s,
                                          0, 0x03),
                                   4);
    EXPECT_TRUE(frame.Parsable);
    EXPECT_EQ(frame.Data, "\0A\xFF\xE0"s);
    EXPECT_EQ(written(frame), frame4("TIT2", "\0A\xFF\xE0"s));

    std::string unsynchronised;
    // Unsynchronised writing puts a zero after the 0xFF that precedes 0xE0 and sets only flag
    // 0x02, with no length indicator.
    frame.WriteUnsynchronised(unsynchronised);
    EXPECT_EQ(unsynchronised, frame4("TIT2", "\0A\xFF\0\xE0"s, 0, 0x02));
    frame.SetText(u"plain");
    unsynchronised.clear();
    frame.WriteUnsynchronised(unsynchronised);
    // Text with no 0xFF byte needs no stuffing, so no flag is set.
    EXPECT_EQ(unsynchronised, frame4("TIT2", latin1("plain")));
}

TEST(ID3v2Frame, SettersKeepOnlyPreservationAndGroupingFlags) {
    // Version 3 with every status bit set and grouping. The first body byte is the group byte.
    TID3v2Frame v3 = read_frame(frame3("TIT2", "\x01" + latin1("a"), 0xFF, 0x20), 3);
    v3.SetText(u"b");
    // Of the status bits, only the two top preservation bits (0xC0) survive a setter in version 3.
    // The grouping format flag is kept.
    EXPECT_EQ(v3.status_flags(), 0xC0);
    EXPECT_EQ(v3.format_flags(), 0x20);
    // The new 8-bit text "b" is the encoding byte and one character.
    EXPECT_EQ(v3.size(), 2u);

    TID3v2Frame v4 = read_frame(frame4("TIT2", "\x01" + latin1("a"), 0xFF, 0x40), 4);
    v4.SetText(u"b");
    // In version 4, the preservation bits sit at 0x60 and grouping at 0x40.
    EXPECT_EQ(v4.status_flags(), 0x60);
    EXPECT_EQ(v4.format_flags(), 0x40);
}

TEST(ID3v2Frame, BodyEndingEarlyIsAReadError) {
    // Ten header bytes plus two of the five body bytes the size field claims.
    const std::string stored = frame3("TIT2", latin1("Song")).substr(0, 12);
    TID3v2Frame frame("TIT2", 3);
    ByteReader in(std::string_view(stored).substr(4));
    EXPECT_FALSE(frame.ReadFromStream(in));
}

TEST(ID3v2Frame, IdentifiersOtherThanCapitalsAndDigitsBecomeX) {
    // Lower case, or too few characters for the version, turns the whole identifier into X's.
    EXPECT_EQ(TID3v2Frame("tit2", 3).ID, "XXXX");
    EXPECT_EQ(TID3v2Frame("TIT", 3).ID, "XXXX");
    EXPECT_EQ(TID3v2Frame("TT2", 2).ID, "TT2");
    // A version 2 header is the identifier and a three-byte size, zero for an empty body.
    EXPECT_EQ(TID3v2Frame("TT2", 2).Header, "TT2\0\0\0"s);
}

TEST(ID3v2Frame, CommentsReadAndWriteDescriptionAndText) {
    // UTF-16 comment: encoding, three-letter language, then the description and text, each with
    // its own byte-order mark. The description ends in two zero bytes.
    const TID3v2Frame read = read_frame(frame3("COMM",
                                               "\x01"
                                               "deu"
                                               "\xFF\xFE"
                                               "D\0\0\0"
                                               "\xFE\xFF\0T\0x\0\0"s),
                                        3);
    const FrameComment comment = read.GetComment();
    EXPECT_EQ(comment.language, "deu");
    EXPECT_EQ(comment.description, u"D");
    EXPECT_EQ(comment.text, u"Tx");

    TID3v2Frame frame("COMM", 3);
    frame.SetComment("en", u"Mp3 FileID", u"note");
    // "en" is stored as the three letters "eng". In 8-bit, the description is followed by a single
    // zero and then the text.
    EXPECT_EQ(frame.Data,
              "\0eng"
              "Mp3 FileID\0note"s);
    frame.SetComment("fra", u"", u"\u0153uvre");
    // Text outside the 8-bit set makes the whole comment UTF-16, so the empty description still
    // gets a mark and a two-byte terminator.
    EXPECT_EQ(frame.Data,
              "\x01"
              "fra"
              "\xFF\xFE\0\0"
              "\xFF\xFE\x53\x01u\0v\0r\0e\0"s);
    EXPECT_EQ(frame.GetComment().text, u"\u0153uvre");
}

TEST(ID3v2Frame, UrlsAndUserDefinedUrls) {
    TID3v2Frame url("WOAF", 3);
    url.SetUrl("");
    // An empty URL is stored, and read back, as a single space.
    EXPECT_EQ(url.GetUrl(), " ");
    url.SetUrl("http://a.example/");
    EXPECT_EQ(url.GetUrl(), "http://a.example/");

    const TID3v2Frame read = read_frame(frame3("WXXX", "\0home\0 http://b.example/ \r\n"s), 3);
    EXPECT_EQ(read.GetUserDefinedUrl().description, u"home");
    // The URL is read as 8-bit after the description and its zero, trimmed of spaces and the
    // trailing CR LF.
    EXPECT_EQ(read.GetUserDefinedUrl().url, "http://b.example/");

    TID3v2Frame user("WXXX", 3);
    user.AlwaysWriteUnicode = true;  // plays no part for these frames
    user.SetUserDefinedUrl(u"shop", "http://c.example/");
    EXPECT_EQ(user.Data, "\0shop\0http://c.example/"s);
}

TEST(ID3v2Frame, PicturesInVersions2And3) {
    TID3v2Frame v3("APIC", 3);
    v3.SetPicture("image/png", 25, "\x89PNG"s, u"cover");
    // Layout: encoding 0, MIME type, zero, picture-type byte, description, zero, then the data.
    // Type 25 is stored and read back as 0.
    EXPECT_EQ(v3.Data, "\0image/png\0\0cover\0\x89PNG"s);
    std::string picture = "old:";
    const FramePicture info = v3.GetPicture(picture);
    EXPECT_EQ(info.mime_type, "image/png");
    EXPECT_EQ(info.picture_type, 0);
    EXPECT_EQ(info.description, u"cover");
    // `GetPicture` appends the picture data to the buffer instead of replacing what is there.
    EXPECT_EQ(picture, "old:\x89PNG");

    TID3v2Frame v2("PIC", 2);
    v2.SetPicture("image/jpeg", 3, "\xFF\xD8", u"");
    // Version 2 stores a three-letter image format in place of the MIME type. "image/jpeg" becomes
    // "JPG", type 3 is kept, and the empty description leaves only its zero.
    EXPECT_EQ(v2.Data, "\0JPG\x03\0\xFF\xD8"s);
    picture.clear();
    EXPECT_EQ(v2.GetPicture(picture).mime_type, "JPG");
    EXPECT_EQ(picture, "\xFF\xD8");
}

TEST(ID3v2Frame, RatingKeepsItsPlayCounter) {
    // Owner, zero, rating byte, then a four-byte big-endian play counter of 12.
    TID3v2Frame counted = read_frame(frame3("POPM", "a@b\0\xC4\0\0\0\x0C"s), 3);
    EXPECT_EQ(counted.GetRating().owner, "a@b");
    EXPECT_EQ(counted.GetRating().rating, 196);
    EXPECT_EQ(counted.GetPlayCounter(), 12u);
    counted.SetRating("a@b", 100);
    // Changing the rating keeps the counter bytes unchanged.
    EXPECT_EQ(counted.Data, "a@b\0\x64\0\0\0\x0C"s);

    TID3v2Frame uncounted = read_frame(frame3("POPM", "a@b\0\xC4"s), 3);
    // A frame without a counter gets none added.
    uncounted.SetRating("a@b", 100);
    EXPECT_EQ(uncounted.Data, "a@b\0\x64"s);

    TID3v2Frame long_counter = read_frame(frame3("POPM", "o\0\x01\0\0\0\0\x05"s), 3);
    // A five-byte counter reads as 0xFFFFFFFF and is written back as four 0xFF bytes.
    EXPECT_EQ(long_counter.GetPlayCounter(), 0xFFFFFFFFu);
    long_counter.SetRating("o", 2);
    EXPECT_EQ(long_counter.Data, "o\0\x02\xFF\xFF\xFF\xFF"s);
}

}  // namespace
}  // namespace tags
