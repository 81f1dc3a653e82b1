/*
 * Tests TID3v2Tag's reading, editing and writing. Tags are built as bytes with the fixtures and
 * read from memory, streams or files, and then their result codes, sizes, padding and frames are
 * checked. Setters replace, delete or append entries in FrameList, and WriteToFile then stores
 * them. When the new frames fit the old tag and its padding, the file is written in place.
 * Otherwise it is rewritten through a temporary file, with padding that rounds the size to the
 * cluster. Rewrites must keep the audio, raw frames, file mode and symbolic links, remove their
 * own leftovers, and leave the file unchanged when they fail.
 */
#include "tags/id3v2_tag.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_seams.h"
#include "id3v2_fixtures.h"
#include "platform/cluster_size.h"
#include "tags/file_replacement.h"
#include "temp_dir.h"

namespace tags {
namespace {

using namespace id3v2_fixtures;
using namespace std::string_literals;
using testing_support::read_file;
using testing_support::TempDir;

// EXPECT rather than ASSERT so the tag can be returned. The result expected can be set for cases
// that are meant to fail.
TID3v2Tag read_bytes(std::string_view bytes, TagResult expected = TagResult::Success) {
    TID3v2Tag tag;
    EXPECT_EQ(tag.ReadFromBytes(bytes), expected);
    return tag;
}

std::vector<std::string> frame_ids(const TID3v2Tag& tag) {
    std::vector<std::string> ids;
    // Identifiers in FrameList order, so tests can check where setters put frames.
    for (const TID3v2Frame& frame : tag.FrameList) ids.push_back(frame.ID);
    return ids;
}

TEST(ID3v2Tag, ReadsTheTextFramesOfEachVersion) {
    struct Case {
        std::string bytes;
        std::uint8_t version;
    };
    const Case cases[] = {
        {id3_tag(2, frame2("TT2", latin1("T")) + frame2("TP1", latin1("A")) + frame2("TAL", latin1("L")) +
                        frame2("TYE", latin1("1999"))),
         2},
        {id3_tag(3, frame3("TIT2", latin1("T")) + frame3("TPE1", latin1("A")) + frame3("TALB", latin1("L")) +
                        frame3("TYER", latin1("1999"))),
         3},
        {id3_tag(4, frame4("TIT2", latin1("T")) + frame4("TPE1", latin1("A")) + frame4("TALB", latin1("L")) +
                        frame4("TDRC", latin1("1999"))),
         4},
    };
    for (const Case& c : cases) {
        const TID3v2Tag tag = read_bytes(c.bytes);
        EXPECT_TRUE(tag.Exists);
        EXPECT_EQ(tag.Version, c.version);
        // Version 2.2's TYE, 2.3's TYER and 2.4's TDRC all feed Year().
        EXPECT_EQ(tag.Title(), u"T");
        EXPECT_EQ(tag.Artist(), u"A");
        EXPECT_EQ(tag.Album(), u"L");
        EXPECT_EQ(tag.Year(), u"1999");
        // TagSize counts the ten-byte header plus the frames. With no padding after them,
        // UsePadding stays false.
        EXPECT_EQ(tag.TagSize, c.bytes.size());
        EXPECT_FALSE(tag.UsePadding) << "frames fill the tag";
    }
}

TEST(ID3v2Tag, ResolvesGenreNumbers) {
    // A number in parentheses becomes its name from the ID3v1 genre list, whatever text follows
    // it. Numbers past the list, empty or reversed parentheses, non-digits and a number too long
    // for an integer all come back as stored.
    const std::pair<const char*, std::u16string> cases[] = {
        {"(17)", u"Rock"},
        {"(17)Rock", u"Rock"},
        {"Rock", u"Rock"},
        {"(0)", u"Blues"},
        {"(125)", u"Dance Hall"},
        {"(255)", u"(255)"},
        {"(300)", u"(300)"},
        {"()", u"()"},
        {")17(", u")17("},
        {"(1x)", u"(1x)"},
        {"(99999999999999999999)", u"(99999999999999999999)"},
    };
    for (const auto& [stored, genre] : cases)
        EXPECT_EQ(read_bytes(id3_tag(3, frame3("TCON", latin1(stored)))).Genre(), genre) << stored;
}

TEST(ID3v2Tag, ResultCodesOfReading) {
    const std::string title = frame3("TIT2", latin1("Song"));
    struct Case {
        const char* name;
        std::string bytes;
        TagResult result;
        bool exists;
    };
    // The cut-off case keeps the header's size but ends the bytes 12 into the second frame. The
    // oversized frame declares 0x7FFFFFFF bytes. Flag 0x40 marks an extended header, and a 2.4
    // extended header's size counts its own size field, so 2 is too small. For 2.2, the same flag
    // gives CompressedV22 while the tag still exists.
    const Case cases[] = {
        {"no tag", "TAG plain audio"s, TagResult::NoTag, false},
        {"shorter than a header", "ID3\x03"s, TagResult::ReadError, false},
        {"version 5", id3_tag(5, title), TagResult::UnsupportedVersion, false},
        {"version 2 compressed", id3_tag(2, frame2("TT2", latin1("x")), 0, 0x40), TagResult::CompressedV22,
         true},
        {"frame cut off", id3_tag(3, title + title).substr(0, 10 + title.size() + 12), TagResult::ReadError,
         true},
        {"frame larger than the tag",
         id3_tag(3, title + frame3("TALB", "").substr(0, 4) + be32(0x7FFFFFFF) + "\0\0"s),
         TagResult::ReadError, true},
        {"identifier cut off at the tag's end", id3_tag(3, title + "TA"), TagResult::ReadError, true},
        {"extended header larger than the tag", id3_tag(3, be32(0xFFFFFFF0) + "\0\0"s, 0, 0x40),
         TagResult::ReadError, true},
        {"extended header size too small", id3_tag(4, syncsafe(2) + "\0\0"s, 0, 0x40), TagResult::ReadError,
         true},
        {"size bytes with bit 7 set", "ID3\x03\0\0\xFF\xFF\xFF\xFF"s + title, TagResult::Success, true},
    };
    for (const Case& c : cases) {
        const TID3v2Tag tag = read_bytes(c.bytes, c.result);
        EXPECT_EQ(tag.Exists, c.exists) << c.name;
    }
    // A failed read keeps the frames read before the failure.
    EXPECT_EQ(read_bytes(cases[4].bytes, TagResult::ReadError).Title(), u"Song");
    // TagSize still comes from the header: 10 bytes plus the 8 of the one frame.
    EXPECT_EQ(read_bytes(cases[3].bytes, TagResult::CompressedV22).TagSize, 10u + 8u);
}

// A stream whose device fails after the tag header.
class FailingBuffer : public std::stringbuf {
public:
    using std::stringbuf::stringbuf;

protected:
    // Serves the bytes already buffered, then throws instead of reporting end of file, as if the
    // device failed mid-read.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        throw std::runtime_error("device gone");
    }
};

TEST(ID3v2Tag, UnexpectedFailureIsReportedThroughTheErrorReporter) {
    FailingBuffer buffer(id3_tag(3, frame3("TIT2", latin1("Song"))).substr(0, 10));
    std::istream stream(&buffer);
    // With badbit in the exception mask, istream rethrows the buffer's exception instead of only
    // setting badbit.
    stream.exceptions(std::ios::badbit);
    testing_support::RecordingErrorReporter errors;
    TID3v2Tag tag(&errors);
    // The exception surfaces as UnexpectedError, and its message goes to the reporter once.
    EXPECT_EQ(tag.ReadFromStream(stream), TagResult::UnexpectedError);
    EXPECT_EQ(errors.reports, std::vector<std::string>{"device gone"});
}

TEST(ID3v2Tag, SkipsExtendedHeadersAndFindsPadding) {
    const std::string title = frame3("TIT2", latin1("Song"));
    // A 2.3 extended header: its size, 6, excludes the size field, and 6 bytes follow. The 100
    // zero bytes after the frame are counted as padding.
    const std::string v3 = id3_tag(3, be32(6) + "\0\0\0\0\0\0"s + title, 100, 0x40);
    const TID3v2Tag tag3 = read_bytes(v3);
    EXPECT_EQ(tag3.Title(), u"Song");
    EXPECT_TRUE(tag3.UsePadding);
    EXPECT_EQ(tag3.Padding, 100u);

    // In 2.4 the size is syncsafe and counts itself, so 6 covers the size field, the flag-byte
    // count 1 and one flag byte.
    const std::string v4 = id3_tag(4, syncsafe(6) + "\x01\0"s + frame4("TIT2", latin1("Song")), 20, 0x40);
    EXPECT_EQ(read_bytes(v4).Title(), u"Song");
}

TEST(ID3v2Tag, ReadsFromFilesAndStreams) {
    TempDir dir;
    const std::string bytes = id3_tag(3, frame3("TIT2", latin1("Song")), 50) + audio(1000);
    TID3v2Tag tag;
    EXPECT_EQ(tag.ReadFromFile(dir.write("a.mp3", bytes)), TagResult::Success);
    EXPECT_EQ(tag.Title(), u"Song");
    EXPECT_EQ(tag.ReadFromFile(dir / "missing.mp3"), TagResult::FileNotFound);
    // A directory is reported like a missing file.
    EXPECT_EQ(tag.ReadFromFile(dir.path()), TagResult::FileNotFound);
    // A header that claims far more than the file holds.
    EXPECT_EQ(
        tag.ReadFromFile(dir.write("b.mp3", "ID3\x03\0\0\x7F\x7F\x7F\x7F"s + frame3("TIT2", latin1("x")))),
        TagResult::Success);
    // The syncsafe size 7F7F7F7F runs far past the file's end, yet the frames that are there are
    // still read.
    EXPECT_EQ(tag.Title(), u"x");
}

TEST(ID3v2Tag, CommentsAreFoundByLanguageAndDescription) {
    TID3v2Tag tag =
        read_bytes(id3_tag(3, frame3("COMM", "\0engMp3 FileID\0id"s) + frame3("COMM", "\0deu\0plain"s)));
    // An empty description is a description of its own, so it matches only the deu comment. A
    // description of "*" matches any, giving the first COMM. An empty language acts like "*".
    EXPECT_EQ(tag.GetComment("*", u""), u"plain");
    EXPECT_EQ(tag.GetComment("*", u"Mp3 FileID"), u"id");
    EXPECT_EQ(tag.GetComment("eng", u"*"), u"id");
    EXPECT_EQ(tag.GetComment("fra", u"*"), u"");
    EXPECT_EQ(tag.GetComment("", u"*"), u"id");

    // A new description appends a comment. A language that is not three letters is found under eng
    // afterwards.
    tag.SetComment("de", u"Mp3 Special", u"new");
    EXPECT_EQ(tag.GetComment("eng", u"Mp3 Special"), u"new");
    // "*" updates the existing frame's text in place and keeps its language.
    tag.SetComment("*", u"Mp3 FileID", u"changed");
    EXPECT_EQ(tag.FrameList[0].GetComment().text, u"changed");
    EXPECT_EQ(tag.FrameList[0].GetComment().language, "eng");
    // Empty text deletes the matching comment, so the count is 2: one deleted and one added.
    tag.SetComment("*", u"", u"");
    EXPECT_EQ(tag.GetComment("*", u""), u"");
    EXPECT_EQ(tag.FrameList.size(), 2u);
}

TEST(ID3v2Tag, SettersReplaceDeleteAndAppendFrames) {
    TID3v2Tag tag = read_bytes(id3_tag(2, frame2("TT2", latin1("Old")) + frame2("TP1", latin1("Artist"))));
    // Empty text deletes a frame and text for a missing frame appends one. Comment is not a text
    // frame and Mood has no 2.2 identifier, so those two calls change nothing.
    tag.SetText(FrameKind::Title, u"New");
    tag.SetText(FrameKind::LeadArtist, u"");
    tag.SetText(FrameKind::Album, u"Album");
    tag.SetText(FrameKind::Year, u"");
    tag.SetText(FrameKind::Comment, u"not a text frame");
    tag.SetText(FrameKind::Mood, u"no such frame in version 2");
    // Frames keep the tag's version, so appended frames use 2.2 identifiers.
    EXPECT_EQ(frame_ids(tag), (std::vector<std::string>{"TT2", "TAL"}));
    EXPECT_EQ(tag.Title(), u"New");

    tag.SetUrl(FrameKind::CopyrightUrl, "http://c.example/");
    tag.SetUserDefinedUrl(u"shop", "http://s.example/");
    tag.SetRating("me", 5);
    EXPECT_EQ(tag.GetUrl(FrameKind::CopyrightUrl), "http://c.example/");
    EXPECT_EQ(tag.GetUserDefinedUrl(u"shop"), "http://s.example/");
    EXPECT_EQ(tag.GetUserDefinedUrl(u"*"), "") << "no wildcard for user-defined URLs";
    EXPECT_EQ(tag.GetRating("*"), 5);
    // "*" updates the existing rating, whoever's email it was stored under.
    tag.SetRating("*", 9);
    EXPECT_EQ(tag.GetRating("me"), 9);
    EXPECT_EQ(frame_ids(tag), (std::vector<std::string>{"TT2", "TAL", "WCP", "WXX", "POP"}));
    // An empty URL and a rating of 0 delete their frames, leaving the list as before.
    tag.SetUrl(FrameKind::CopyrightUrl, "");
    tag.SetUserDefinedUrl(u"shop", "");
    tag.SetRating("me", 0);
    EXPECT_EQ(frame_ids(tag), (std::vector<std::string>{"TT2", "TAL"}));
}

TEST(ID3v2Tag, PicturesAreSetKeptAndDeleted) {
    TID3v2Tag tag;
    std::string jpeg = "\xFF\xD8jpeg";
    // With "*" as MIME type, it is taken from the data, whose FF D8 start gives image/jpeg.
    tag.SetPicture("*", 0, &jpeg, u"*");
    std::string read;
    EXPECT_EQ(tag.GetPicture(read, u"*"), "image/jpeg");
    EXPECT_EQ(read, jpeg);

    // An empty stream keeps the picture; "*" keeps MIME type and description.
    tag.FrameList[0].SetPicture("image/png", 3, "png", u"front");
    std::string empty;
    tag.SetPicture("*", 4, &empty, u"*");
    // The empty string receives the picture already stored.
    EXPECT_EQ(empty, "png");
    read.clear();
    EXPECT_EQ(tag.GetPicture(read, u"front"), "image/png");
    EXPECT_EQ(read, "png");

    // A null stream deletes the matching picture frame.
    tag.SetPicture("image/jpeg", 0, nullptr, u"front");
    EXPECT_TRUE(tag.FrameList.empty());
}

// The bytes of a file after its ID3v2 tag.
std::string audio_of(const std::string& file_bytes) {
    TID3v2Tag tag;
    // The result is ignored; only TagSize is used, to cut the tag off the front.
    tag.ReadFromBytes(file_bytes);
    return file_bytes.substr(tag.TagSize);
}

TEST(ID3v2Tag, WritesInPlaceWhenThePaddingHasRoom) {
    TempDir dir;
    const std::string original = id3_tag(3, frame3("TIT2", latin1("Song")), 1000) + audio(5000);
    const auto file = dir.write("a.mp3", original);
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(file), TagResult::Success);
    const std::uint32_t old_size = tag.TagSize;
    // Both a longer and a shorter title fit in the 1000 bytes of padding, so the file is never
    // rewritten.
    for (const std::u16string title : {u"A much longer title than before", u"S"}) {
        tag.SetText(FrameKind::Title, title);
        ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
        const std::string bytes = read_file(file);
        EXPECT_EQ(bytes.size(), original.size());
        EXPECT_EQ(tag.TagSize, old_size);
        // TagSize keeps the old on-disk size, while NewTagSize covers the frames and Padding takes
        // the rest.
        EXPECT_EQ(tag.Padding, old_size - tag.NewTagSize);
        EXPECT_EQ(bytes.substr(old_size), audio(5000));
        TID3v2Tag again;
        ASSERT_EQ(again.ReadFromFile(file), TagResult::Success);
        EXPECT_EQ(again.Title(), title);
    }
}

TEST(ID3v2Tag, RewritesWithClusterPaddingWhenTheTagDoesNotFit) {
    TempDir dir;
    // The rewritten file's size is checked against this cluster size.
    const std::uint32_t cluster = platform::cluster_size(dir.path());
    struct Case {
        const char* name;
        std::string original;
        std::uint64_t id3v1_reserve;
    };
    // Without a trailing ID3v1 tag, room is left for one: file size plus 128 is a multiple of the
    // cluster. With one present, the file size itself is.
    const Case cases[] = {
        {"no tag", audio(3000), 128},
        {"padding too small", id3_tag(3, frame3("TIT2", latin1("Song")), 20) + audio(3000), 128},
        {"ID3v1 tag at the end",
         id3_tag(3, frame3("TIT2", latin1("Song")), 20) + audio(3000) + "TAG" + std::string(125, 'x'), 0},
    };
    for (const Case& c : cases) {
        const auto file = dir.write("a.mp3", c.original);
        TID3v2Tag tag;
        tag.ReadFromFile(file);
        tag.SetText(FrameKind::Title, u"A title that needs more room than the old one had");
        ASSERT_EQ(tag.WriteToFile(file), TagResult::Success) << c.name;
        const std::string bytes = read_file(file);
        EXPECT_EQ(bytes.substr(0, 6), "ID3\x03\0\0"s) << c.name;
        EXPECT_EQ((bytes.size() + c.id3v1_reserve) % cluster, 0u) << c.name;
        EXPECT_GT(tag.Padding, 0u) << c.name;
        EXPECT_EQ(audio_of(bytes), audio_of(c.original)) << c.name;
        // The rewrite leaves no file of this name behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "TagTemp.t00")) << c.name;
    }
}

TEST(ID3v2Tag, TagWithoutPaddingIsRewrittenWithoutPadding) {
    TempDir dir;
    const auto file = dir.write("a.mp3", id3_tag(3, frame3("TIT2", latin1("Song"))) + audio(2000));
    TID3v2Tag tag;
    tag.ReadFromFile(file);
    tag.SetText(FrameKind::Title, u"S");
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    // No padding before means none is added, so the rewrite equals a fresh build of the tag.
    EXPECT_EQ(read_file(file), id3_tag(3, frame3("TIT2", latin1("S"))) + audio(2000));
    EXPECT_EQ(tag.Padding, 0u);
}

TEST(ID3v2Tag, EmptyTagIsWrittenWithASpaceTitle) {
    TempDir dir;
    const auto file = dir.write("a.mp3", audio(100));
    TID3v2Tag tag;
    // Turning padding off makes the written bytes exact, so they can be compared.
    tag.UsePadding = false;
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    // A tag with no frames is still written, with a title of one space.
    EXPECT_EQ(read_file(file), id3_tag(3, frame3("TIT2", latin1(" "))) + audio(100));
}

TEST(ID3v2Tag, UnsynchronisedVersion3TagIsReadAndWrittenBack) {
    // The title's body "\0\xFF\xE0A\xFF" holds false syncs and ends the tag
    // with 0xFF: stored with zero bytes inserted after each 0xFF.
    const std::string album = frame3("TALB", latin1("B"));
    // The size 5 is the body's length once the inserted zeros are taken out.
    const std::string stored_title = "TIT2"s + be32(5) + "\0\0"s +
                                     "\0\xFF\0\xE0"
                                     "A\xFF\0"s;
    // Header flag 0x80 marks the whole tag as unsynchronised.
    const std::string stored = id3_tag(3, album + stored_title, 0, 0x80) + audio(500);
    TempDir dir;
    const auto file = dir.write("a.mp3", stored);
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(file), TagResult::Success);
    ASSERT_EQ(tag.FrameList.size(), 2u);
    EXPECT_EQ(tag.Album(), u"B");
    EXPECT_EQ(tag.FrameList[1].Data,
              "\0\xFF\xE0"
              "A\xFF"s);

    tag.UsePadding = false;
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    // Writing back re-inserts every zero, including the one after the final 0xFF, so the bytes
    // match exactly.
    EXPECT_EQ(read_file(file), stored);
}

TEST(ID3v2Tag, UnknownAndRawFramesSurviveARewriteByteForByte) {
    // Frames with unknown identifiers, with status and format flags set, or with compressed bodies
    // are stored around the rewritten title without change.
    const std::string kept = frame3("PRIV", "owner\0\xFF\x00\x01"s) +
                             frame3("TALB", "\0\0\0\x05zz"s, 0x40, 0x80) + frame3("ZZZ9", "anything") +
                             frame3("TXXX", "\0k\0v"s, 0xE0, 0x20);
    TempDir dir;
    const auto file = dir.write("a.mp3", id3_tag(3, frame3("TIT2", latin1("Song")) + kept) + audio(700));
    TID3v2Tag tag;
    ASSERT_EQ(tag.ReadFromFile(file), TagResult::Success);
    tag.SetText(FrameKind::Title, u"A new and longer title");
    tag.UsePadding = false;
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    EXPECT_EQ(read_file(file),
              id3_tag(3, frame3("TIT2", latin1("A new and longer title")) + kept) + audio(700));
}

TEST(ID3v2Tag, RewriteKeepsTheFileModeAndWritesThroughSymbolicLinks) {
    TempDir dir;
    const auto file = dir.write("a.mp3", audio(300));
    // Owner read-write and group read, which the rewrite must keep.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    std::filesystem::create_symlink(file, dir / "link.mp3");
    TID3v2Tag tag;
    tag.SetText(FrameKind::Title, u"Song");
    // Writing through the link must update its target and leave the link a link.
    ASSERT_EQ(tag.WriteToFile(dir / "link.mp3"), TagResult::Success);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.mp3"));
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(audio_of(read_file(file)), audio(300));
}

TEST(ID3v2Tag, RewriteRemovesWhatAKilledRewriteLeftAndNothingElse) {
    TempDir dir;
    // Another song's leftover part file is removed as well. TagTemp.t00 must survive, as its name
    // does not follow that pattern.
    dir.write(".b.mp3.trackferry-part", "left by a killed rewrite");
    dir.write("TagTemp.t00", "someone else's");
    const auto file = dir.write("a.mp3", audio(300));
    TID3v2Tag tag;
    tag.SetText(FrameKind::Title, u"Song");
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"TagTemp.t00", "a.mp3"}));

    // A change that fits the tag's padding is written in place, and clears up too.
    dir.write(".a.mp3.trackferry-part", "left by a killed rewrite of this song");
    const auto size = std::filesystem::file_size(file);
    tag.SetText(FrameKind::Title, u"Another");
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    EXPECT_EQ(std::filesystem::file_size(file), size) << "written in place";
    EXPECT_EQ(names(), (std::vector<std::string>{"TagTemp.t00", "a.mp3"}));
}

// Lets writes fail beyond `limit` bytes a file, as on a full disk; root is
// bound by this limit too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ is ignored so that going past the limit makes a write fail with EFBIG instead of
        // killing the process.
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    sighandler_t old_handler_;
};

TEST(ID3v2Tag, FailedRewriteLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string original = id3_tag(3, frame3("TIT2", latin1("Song"))) + audio(200000);
    const auto file = dir.write("a.mp3", original);
    TID3v2Tag tag;
    tag.ReadFromFile(file);
    tag.SetText(FrameKind::Title, u"A longer title that cannot go in place");
    {
        // 50000 bytes is far below the 200000 bytes of audio the temporary copy needs, so the copy
        // fails.
        const FileSizeLimit limit(50000);
        EXPECT_EQ(tag.WriteToFile(file), TagResult::CopyToTempFailed);
    }
    EXPECT_EQ(read_file(file), original);
    // Only the song itself remains in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left";
}

TEST(ID3v2Tag, TagClaimingMoreThanTheFileHoldsIsNotReplaced) {
    // The header's size runs past the end, so the audio's start is unknown.
    TempDir dir;
    // The syncsafe size 01 00 00 00 is 1 << 21, so 2097152 bytes, far more than the file holds.
    const std::string original = "ID3\x03\0\0\x01\0\0\0"s + frame3("TIT2", latin1("Song")) + audio(5000);
    const auto file = dir.write("a.mp3", original);
    TID3v2Tag tag;
    tag.ReadFromFile(file);
    tag.SetText(FrameKind::Title, u"New");
    // With the audio's start unknown, writing is refused and the file is untouched.
    EXPECT_EQ(tag.WriteToFile(file), TagResult::WriteError);
    EXPECT_EQ(read_file(file), original);
}

TEST(ID3v2Tag, WritingAMissingFileOrAFolderChangesNothing) {
    TempDir dir;
    TID3v2Tag tag;
    EXPECT_EQ(tag.WriteToFile(dir / "missing.mp3"), TagResult::FileNotFound);
    EXPECT_EQ(tag.WriteToFile(dir.path()), TagResult::FileNotFound);
    // Neither call creates a file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace tags
