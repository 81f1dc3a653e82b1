#include "playlists/fpl_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "playlists/fpl_file.h"
#include "playlists/unvalidated_utf8.h"
#include "temp_dir.h"

namespace {

using playlists::PlaylistMessage;
using playlists::PlaylistReadRequest;
using playlists::TFPLfile;

// Little-endian, lowest byte first: integer(2) gives the bytes 02 00 00 00.
std::string integer(std::uint32_t n) {
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 24)};
}

// A string as the format stores it: its byte length as a four-byte integer, then the bytes with no
// terminator.
std::string string_field(std::string_view s) {
    return integer(static_cast<std::uint32_t>(s.size())) + std::string(s);
}

// A header whose first four bytes sum to 669, with the track count at offset 20.
std::string structured_header(std::uint32_t count) {
    // Four signature bytes, 16 filler bytes, the count at offset 20 and four more filler bytes
    // make 28 bytes before the first track.
    return std::string("\xC8\xC8\xC8\x45", 4) + std::string(16, 'h') + integer(count) + std::string(4, 'h');
}

// A location, the 28 skipped bytes and the first group count.
std::string track(std::string_view location, std::uint32_t first_group) {
    return string_field("file://" + std::string(location)) + std::string(28, '\xEE') + integer(first_group);
}

std::string strings(std::initializer_list<std::string_view> list) {
    std::string out;
    for (auto s : list) out += string_field(s);
    return out;
}

const std::string scan_signature("\xE1\xA0\x9C\x91", 4);

class FplReaderTest : public ::testing::Test {
protected:
    // The two files exist so that entries naming them are not reported missing. root is canonical
    // so the expected paths match the resolved ones.
    FplReaderTest() {
        root = std::filesystem::canonical(dir.path()).string();
        dir.write("lists/rel.mp3", "");
        dir.write("Music/abs.mp3", "");
    }

    playlists::PlaylistReadResult read(std::string_view bytes) {
        const auto playlist = dir.write("lists/mix.fpl", bytes);
        // The playlist is written to lists/mix.fpl, and relative locations resolve against root +
        // "/lists", the folder that holds it.
        return playlists::read_fpl_playlist(PlaylistReadRequest{playlist, root + "/lists", dir / "app"});
    }

    static void expect_missing_reported_once(const playlists::PlaylistReadResult& result) {
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_EQ(result.messages[0].kind, PlaylistMessage::Kind::Box);
        EXPECT_EQ(result.messages[0].text, "One or more files not exists");
        EXPECT_EQ(result.messages[0].caption, "Not exists");
        EXPECT_EQ(result.messages[0].icon, seams::MessageIcon::Error);
    }

    testing_support::TempDir dir;
    std::string root;
};

// The header announces 3 tracks but only 2 follow, so Count() still reports 3. The second track
// shows the second count of pairs read right after a first count of zero.
TEST_F(FplReaderTest, StructuredWalkReadsLocationsAndTheElevenKeys) {
    const std::string bytes = structured_header(3) + track(root + "/Music/abs.mp3", 2) +
                              strings({"Artist", "Ann", "tracknumber", "07"}) + integer(1) +
                              strings({"Comment", "caf\xC3\xA9"}) + integer(0) +
                              // A zero first group count: the second count follows at once.
                              track("rel.mp3", 0) + integer(2) +
                              // A value equal to a key name is the key of the string after it.
                              strings({"Title", "Artist", "X", "codec"}) + integer(0);
    TFPLfile file;
    ASSERT_TRUE(file.load_bytes(bytes, root + "/lists"));
    EXPECT_EQ(file.Count(), 3u);
    ASSERT_EQ(file.items().size(), 2u);
    const auto& first = file.items()[0];
    EXPECT_EQ(first.location, playlists::decode_utf8_unvalidated(root + "/Music/abs.mp3"));
    EXPECT_EQ(first.artist, u"Ann");
    EXPECT_EQ(first.tracknumber, "07");
    EXPECT_EQ(first.comment, u"caf\u00E9");
    const auto& second = file.items()[1];
    EXPECT_EQ(second.location, playlists::decode_utf8_unvalidated(root + "/lists/rel.mp3"));
    EXPECT_EQ(second.title, u"Artist");
    EXPECT_EQ(second.artist, u"X");
    EXPECT_EQ(second.codec, "");
    // ItemFileName counts from 1, so 2 is the second item and 3 is the announced but missing
    // third.
    EXPECT_EQ(file.ItemFileName(2), second.location);
    EXPECT_EQ(file.ItemFileName(3), u"");  // announced but not found

    const auto result = read(bytes);
    EXPECT_EQ(result.entries, (std::vector<std::string>{root + "/Music/abs.mp3", root + "/lists/rel.mp3"}));
    EXPECT_TRUE(result.missing.empty());
    EXPECT_TRUE(result.messages.empty());
}

// Tracks past the header's count are not read even when their bytes are complete. The relative
// "a.mp3" resolves against "/x".
TEST_F(FplReaderTest, KeepsNoMoreTracksThanTheHeaderCounts) {
    TFPLfile file;
    ASSERT_TRUE(file.load_bytes(
        structured_header(1) + track("a.mp3", 0) + integer(0) + track("b.mp3", 0) + integer(0), "/x"));
    ASSERT_EQ(file.items().size(), 1u);
    EXPECT_EQ(file.ItemFileName(1), u"/x/a.mp3");
}

TEST_F(FplReaderTest, MissingFilesAreListedAndReportedOnce) {
    // Missing files still become entries, in order. The backslash location is joined to the folder
    // as one name and counts as missing. The box appears once for both missing files.
    const auto result = read(structured_header(3) + track("gone.mp3", 0) + integer(0) + track("rel.mp3", 0) +
                             integer(0) + track("C:\\Music\\a.mp3", 0) + integer(0));
    EXPECT_EQ(result.entries, (std::vector<std::string>{root + "/lists/gone.mp3", root + "/lists/rel.mp3",
                                                        root + "/lists/C:\\Music\\a.mp3"}));
    EXPECT_EQ(result.missing,
              (std::vector<std::string>{root + "/lists/gone.mp3", root + "/lists/C:\\Music\\a.mp3"}));
    expect_missing_reported_once(result);
}

TEST_F(FplReaderTest, AHeaderWithNoTracksAddsNothing) {
    const auto result = read(structured_header(0));
    EXPECT_TRUE(result.entries.empty());
    EXPECT_TRUE(result.messages.empty());
}

// The scan ends a location at a zero byte or at the end of the data. A location that is not valid
// UTF-8 becomes an empty entry, which also counts as missing.
TEST_F(FplReaderTest, ScanFindsEveryLocationAfterTheSignature) {
    const std::string bytes = scan_signature + std::string("file://early\0...........", 16) + "junk" +
                              "file://" + root + "/Music/abs.mp3" + std::string(1, '\0') + "\x01\x02" +
                              "file://rel.mp3" + std::string(1, '\0') + "file://bad\xE9.mp3" +
                              std::string(1, '\0') + "file://gone.mp3";  // cut off: runs to the end
    const auto result = read(bytes);
    EXPECT_EQ(result.entries, (std::vector<std::string>{root + "/Music/abs.mp3", root + "/lists/rel.mp3", "",
                                                        root + "/lists/gone.mp3"}));
    EXPECT_EQ(result.missing, (std::vector<std::string>{"", root + "/lists/gone.mp3"}));
    expect_missing_reported_once(result);
}

TEST_F(FplReaderTest, AFileWithNeitherSignatureAddsNothing) {
    // An M3U text has neither signature, so it gives no entries and no message.
    const auto result = read("#EXTM3U\nrel.mp3\n");
    EXPECT_TRUE(result.entries.empty());
    EXPECT_TRUE(result.messages.empty());
}

// A playlist that cannot be opened is thrown as a system_error, not reported as a message.
TEST_F(FplReaderTest, APlaylistThatCannotBeOpenedIsAnError) {
    EXPECT_THROW(playlists::read_fpl_playlist(PlaylistReadRequest{dir / "none.fpl", dir.path(), dir.path()}),
                 std::system_error);
}

// Cut off or damaged files end the walk; what was found stays and nothing
// reads outside the bytes (the sanitizer builds check that).
TEST_F(FplReaderTest, DamagedFilesNeverReadPastTheirEnd) {
    const std::string whole = structured_header(2) + track("a.mp3", 1) + strings({"Artist", "Ann"}) +
                              integer(0) + track("b.mp3", 0) + integer(0);
    // Every prefix of a valid two-track file is tried, from zero bytes upward. load_bytes succeeds
    // once the four signature bytes are present and keeps at most the two tracks. Scanning the
    // same prefix after the scan signature always succeeds.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        // A buffer of exactly this length, so a read past it is a read outside memory.
        const std::vector<char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        TFPLfile file;
        EXPECT_EQ(file.load_bytes(std::string_view(cut.data(), cut.size()), "/x"), length >= 4) << length;
        EXPECT_LE(file.items().size(), 2u);
        std::vector<char> scanned(scan_signature.begin(), scan_signature.end());
        scanned.insert(scanned.end(), cut.begin(), cut.end());
        ASSERT_TRUE(playlists::scan_fpl_bytes(std::string_view(scanned.data(), scanned.size()), "/x"));
    }
    TFPLfile file;
    // A location length of 0xFFFFFFFF with only three bytes after it yields no track. A group
    // count of 0xFFFFFFFF after a complete location ends the walk but keeps that track.
    EXPECT_TRUE(file.load_bytes(structured_header(0xFFFFFFFF) + integer(0xFFFFFFFF) + "abc", "/x"));
    EXPECT_TRUE(file.items().empty());
    EXPECT_TRUE(
        file.load_bytes(structured_header(1) + track("a.mp3", 0xFFFFFFFF) + integer(0xFFFFFFFF), "/x"));
    EXPECT_EQ(file.items().size(), 1u);
}

// How many trail bytes to take comes from the lead byte alone. C3 41 gives U+0081, which matches
// 0x03 << 6 = 0xC0 plus 0x41 - 0x80 = -0x3F. F8 88 80 80 80 decodes to 0x200000; less 0x10000 that
// is 0x1F0000, whose top ten bits 0x7C0 give 0xDFC0 and whose low bits give 0xDC00.
TEST(UnvalidatedUtf8Test, DecodesByTheLeadByteWithoutChecking) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"abc", u"abc"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},                       // a surrogate pair
        {"\xC3\x41", u"\u0081"},                                   // the trail byte is not checked
        {"\x80", u"\u0080"},                                       // a stray trail byte stands alone
        {"a\xE2\x82", u"a"},                                       // a cut off sequence ends the text
        {"\xF8\x88\x80\x80\x80", std::u16string{0xDFC0, 0xDC00}},  // above U+10FFFF, still a pair
        {"\xFE\x80\x80\x80\x80\x80", u"\uFFFD"},                   // above 7FFFFFFF
    };
    for (const auto& c : cases) EXPECT_EQ(playlists::decode_utf8_unvalidated(c.bytes), c.text) << c.bytes;
}

TEST(UnvalidatedUtf8Test, LoneSurrogatesBecomeQuestionMarksInUtf8) {
    // A valid surrogate pair becomes one four-byte UTF-8 sequence. Each unpaired half becomes a
    // single "?".
    EXPECT_EQ(playlists::utf16_to_utf8(u"caf\u00E9 \U0001F3B5"), "caf\xC3\xA9 \xF0\x9F\x8E\xB5");
    EXPECT_EQ(playlists::utf16_to_utf8(std::u16string{u'a', 0xD800, u'b', 0xDC00}), "a?b?");
}

}  // namespace
