/*
 * Tests `TID3v1Tag`, the 128-byte block at the end of an MP3. Tests feed it blocks built at the
 * known field offsets through string streams or temporary files. Reading takes the last 128 bytes
 * of a stream, decodes the 8-bit text, trims it and tells v1.0 from v1.1 by bytes 125 and 126;
 * failed reads clear every field. Setters fit values to the block's sizes, and writing and removal
 * work on a file's tail. The free functions `IsValidTrack` and `IsValidYear` are checked
 * alongside.
 */
#include "tags/id3v1_tag.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fake_seams.h"
#include "temp_dir.h"

namespace {

using tags::TagResult;
using testing_support::read_file;

// A 128-byte block: "TAG", the given fields at their offsets, the rest zero.
std::string block(std::string_view title, std::string_view comment = {}, int byte125 = 0, int byte126 = 0,
                  int genre = 255, std::string_view year = "2004") {
    // Field offsets are: title 3, artist 33, album 63, year 93, comment 97, then bytes 125 and
    // 126, and genre 127. A genre of 255 is the default.
    std::string b(128, '\0');
    b.replace(0, 3, "TAG");
    b.replace(3, title.size(), title);
    b.replace(33, 6, "Artist");
    b.replace(63, 5, "Album");
    b.replace(93, year.size(), year);
    b.replace(97, comment.size(), comment);
    b[125] = static_cast<char>(byte125);
    b[126] = static_cast<char>(byte126);
    b[127] = static_cast<char>(genre);
    return b;
}

struct ReadCase {
    const char* name;
    std::string block;
    std::u16string title;
    std::u16string comment;
    const char* track;
    bool version11;
    std::u16string genre;
};

TEST(ID3v1Tag, ReadsFieldsTrimmedAndTheTrackByte) {
    const std::string comment30(30, 'c');
    const ReadCase cases[] = {
        {"v1.1 track byte", block("Song", comment30, 0, 7, 17), u"Song", std::u16string(28, u'c'), "7", true,
         u"Rock"},
        {"v1.0 with zero end", block("Song", "Note", 0, 0, 125), u"Song", u"Note", "0", false, u"Dance Hall"},
        {"v1.0 full comment", block("Song", comment30, 'x', 'y', 126), u"Song",
         std::u16string(28, u'c') + u"xy", "0", false, u""},
        {"spaces and controls trimmed", block("  Song \x01 ", "\tA  B\n"), u"Song", u"A  B", "0", false, u""},
        {"inner zero kept", block(std::string_view("So\0ng", 5)), std::u16string(u"So\0ng", 5), u"", "0",
         false, u""},
        {"8-bit code page", block("Caf\xE9 \x80"), u"Café €", u"", "0", false, u""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RecordingErrorReporter errors;
        tags::TID3v1Tag tag(errors);
        // A prefix before the block checks that the tag is taken from the last 128 bytes, not from
        // the start of the stream.
        std::istringstream stream("audio bytes" + c.block);
        ASSERT_EQ(tag.ReadFromStream(stream), TagResult::Success);
        EXPECT_TRUE(tag.Exists);
        EXPECT_EQ(tag.Version11, c.version11);
        EXPECT_EQ(tag.Title(), c.title);
        EXPECT_EQ(tag.Artist(), u"Artist");
        EXPECT_EQ(tag.Album(), u"Album");
        EXPECT_EQ(tag.Year(), "2004");
        EXPECT_EQ(tag.Comment(), c.comment);
        EXPECT_EQ(tag.Track(), c.track);
        EXPECT_EQ(tag.Genre(), c.genre);
        EXPECT_TRUE(errors.reports.empty());
    }
}

TEST(ID3v1Tag, MissingOrShortTagReadsAsCleared) {
    testing_support::RecordingErrorReporter errors;
    tags::TID3v1Tag tag(errors);
    // 200 bytes without "TAG" at the tail give NoTag, while a 127-byte stream is too short to hold
    // a block and gives ReadError.
    for (const auto& [bytes, result] : {std::pair{std::string(200, 'a'), TagResult::NoTag},
                                        std::pair{block("Song").substr(0, 127), TagResult::ReadError}}) {
        // A good tag is read first each time, so the failed read that follows must clear fields
        // left from it.
        std::istringstream full("x" + block("Old"));
        ASSERT_EQ(tag.ReadFromStream(full), TagResult::Success);
        std::istringstream stream(bytes);
        EXPECT_EQ(tag.ReadFromStream(stream), result);
        EXPECT_FALSE(tag.Exists);
        EXPECT_EQ(tag.Title(), u"");
        EXPECT_EQ(tag.Genre(), u"");
        EXPECT_EQ(tag.Track(), "0");
        // A cleared year is four zero bytes, not an empty string.
        EXPECT_EQ(tag.Year(), std::string(4, '\0'));
        // The stream stays usable for the next reader.
        stream.seekg(0);
        EXPECT_TRUE(stream.good());
    }
}

// A stream of 1000 bytes whose device fails on every read.
struct FailingDevice : std::streambuf {
    pos_type seekoff(off_type offset, std::ios::seekdir dir, std::ios::openmode) override {
        // Seeks report success, with the end at byte 1000, so the failure comes only when the
        // tag's bytes are read.
        return dir == std::ios::end ? 1000 + offset : offset;
    }
    pos_type seekpos(pos_type position, std::ios::openmode) override { return position; }
    int_type underflow() override { throw std::runtime_error("device failure"); }
};

TEST(ID3v1Tag, UnexpectedReadFailureIsReportedAndGivesItsCode) {
    FailingDevice device;
    std::istream stream(&device);
    // With `badbit` in the exception mask, the stream rethrows the exception from `underflow`.
    // `ReadFromStream` must catch it, report its message and return UnexpectedError.
    stream.exceptions(std::ios::badbit);
    testing_support::RecordingErrorReporter errors;
    tags::TID3v1Tag tag(errors);
    EXPECT_EQ(tag.ReadFromStream(stream), TagResult::UnexpectedError);
    EXPECT_EQ(errors.reports, std::vector<std::string>{"device failure"});
    EXPECT_FALSE(tag.Exists);
}

TEST(ID3v1Tag, SettersStoreWhatTheBlockCanHold) {
    testing_support::TempDir dir;
    const auto file = dir.write("song.mp3", std::string(300, 'a'));
    testing_support::RecordingErrorReporter errors;
    tags::TID3v1Tag tag(errors);
    tag.SetTitle(u"Ünïcode € and a title longer than thirty");
    tag.SetComment(u"123456789012345678901234567890");
    // Only the first four characters of a longer year are stored.
    tag.SetYear("19999");
    tag.SetTrack("5");
    tag.SetGenre(u"rock");
    // Writing to a 300-byte file appends one block.
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);

    const std::string bytes = read_file(file);
    ASSERT_EQ(bytes.size(), 300u + 128u);
    const std::string written = bytes.substr(300);
    EXPECT_EQ(written.substr(0, 3), "TAG");
    // The title is converted to 8-bit, with the euro sign as 0x80, and cut to 30 bytes.
    EXPECT_EQ(written.substr(3, 30),
              "\xDCn\xEF"
              "code \x80 and a title longer t");
    EXPECT_EQ(written.substr(93, 4), "1999");
    // Setting a track makes the tag v1.1, so the comment is cut to 28 bytes.
    EXPECT_EQ(written.substr(97, 28), "1234567890123456789012345678");
    EXPECT_EQ(written[125], 0);
    EXPECT_EQ(written[126], 5);
    // The genre name is matched without regard to case: "rock" stores 17.
    EXPECT_EQ(written[127], 17);

    const struct {
        const char* text;
        const char* stored;
    } tracks[] = {{"300", "44"}, {"256", "0"}, {"-1", "255"}, {"1a", "0"}, {"", "0"}, {"12", "12"}};
    for (const auto& t : tracks) {
        tag.SetTrack(t.text);
        EXPECT_EQ(tag.Track(), t.stored) << t.text;
    }
    // A name not in the genre list clears the genre, and a match returns the list's own spelling.
    tag.SetGenre(u"No Such Genre");
    EXPECT_EQ(tag.Genre(), u"");
    tag.SetGenre(u"DANCE HALL");
    EXPECT_EQ(tag.Genre(), u"Dance Hall");
}

TEST(ID3v1Tag, WriteReplacesAnExistingBlockAndRemoveCutsIt) {
    testing_support::TempDir dir;
    const std::string audio(500, 'a');
    const auto file = dir.write("song.mp3", audio);
    testing_support::RecordingErrorReporter errors;
    tags::TID3v1Tag tag(errors);

    // Removing from a file without a block reports NoTag and leaves the file as it was.
    EXPECT_EQ(tag.RemoveFromFile(file), TagResult::NoTag);
    EXPECT_EQ(read_file(file), audio);

    tag.SetTitle(u"First");
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    tag.SetTitle(u"Second");
    // A second write replaces the first block instead of adding another, as the size check after
    // it shows.
    ASSERT_EQ(tag.WriteToFile(file), TagResult::Success);
    std::string bytes = read_file(file);
    ASSERT_EQ(bytes.size(), audio.size() + 128);
    std::istringstream stream(bytes);
    ASSERT_EQ(tag.ReadFromStream(stream), TagResult::Success);
    EXPECT_EQ(tag.Title(), u"Second");

    EXPECT_EQ(tag.RemoveFromFile(file), TagResult::Success);
    EXPECT_EQ(read_file(file), audio);
    EXPECT_TRUE(errors.reports.empty());
}

TEST(ID3v1Tag, WriteAndRemoveNeedAnExistingFile) {
    testing_support::TempDir dir;
    testing_support::RecordingErrorReporter errors;
    tags::TID3v1Tag tag(errors);
    // A directory, like a missing path, counts as FileNotFound for both operations.
    for (const auto& name : {(dir / "missing.mp3").string(), dir.path().string()}) {
        EXPECT_EQ(tag.WriteToFile(name), TagResult::FileNotFound) << name;
        EXPECT_EQ(tag.RemoveFromFile(name), TagResult::FileNotFound) << name;
    }
}

TEST(ID3v1Tag, ValidatesTrackAndYearTexts) {
    const struct {
        const char* text;
        bool track;
        bool year;
    } cases[] = {{"12", true, true},    {"0", true, true},    {"-1", false, false}, {"", false, false},
                 {"1a", false, false},  {"2004", true, true}, {"9999", true, true}, {"10000", true, false},
                 {" 12", false, false}, {"+-1", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(tags::IsValidTrack(c.text), c.track) << c.text;
        EXPECT_EQ(tags::IsValidYear(c.text), c.year) << c.text;
    }
}

}  // namespace
