/*
 * Tests that the iTunes reader pulls paths out of Location lines, decodes their percent escapes,
 * and lists missing files as entries while reporting them. itunes_location_path is checked on
 * single lines. read_itunes_playlist and read_itunes_text are checked on whole texts, including
 * their missing-file message.
 */
#include "playlists/itunes_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playlists/missing_files.h"
#include "temp_dir.h"

namespace playlists {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;

// Puts a URL in the one-line key/string form the reader scans for, with the tab indentation of a
// library export.
std::string location_line(std::string_view url) {
    return "\t\t\t<key>Location</key><string>" + std::string(url) + "</string>";
}

// Only the localhost prefix is dropped, and only at the start: a later "localhost" folder is kept.
// Each %XX becomes one byte, so "%2520" yields "%20" and not a space. An escape cut short at the
// end, as in "%2", stays as written.
TEST(ItunesReader, LocationPaths) {
    const struct {
        std::string url;
        std::string path;
    } cases[] = {
        {"file://localhost/Users/me/My%20Music/a.mp3", "/Users/me/My Music/a.mp3"},
        {"file://localhost/C:/My%20Music/a%20b.mp3", "/C:/My Music/a b.mp3"},
        {"file://localhost/m/%c3%a9%C3%A9.mp3", "/m/\xC3\xA9\xC3\xA9.mp3"},  // either case of hex digits
        {"file://localhost/m/a%2Fb.mp3", "/m/a/b.mp3"},
        {"file://localhost/m/100%2520.mp3", "/m/100%20.mp3"},                // each position decoded once
        {"file://localhost/m/%zz%4g.mp3", std::string("/m/\0\x40.mp3", 9)},  // non-hex digits count as 0
        {"file://localhost/m/folder/", "/m/folder"},  // a trailing slash goes with the closing tag
        {"file://localhost/m/end%2", "/m/end%2"},     // too short to decode
        {"file://localhost/m/localhost/a.mp3", "/m/localhost/a.mp3"},
    };
    // The URL is streamed on failure, so a failing case names its input.
    for (const auto& c : cases) EXPECT_EQ(itunes_location_path(location_line(c.url)), c.path) << c.url;
}

// The file on disk is named in UTF-8, and both upper- and lower-case escapes of it resolve to the
// same path.
TEST(ItunesReader, ListsEveryLocationAndReportsMissingFilesOnce) {
    TempDir dir;
    const auto a = dir.write("My Music/\xC3\xA9.mp3", "").string();
    const auto url = [&](std::string_view name) {
        std::string encoded = "file://localhost" + dir.path().string() + "/My%20Music/" + std::string(name);
        return location_line(encoded);
    };
    // The key and string split over two lines do not form a Location line, so split.mp3 is never
    // listed. The CRLF ending after gone.mp3 still leaves a clean path.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                             url("%C3%A9.mp3") + "\n" + url("gone.mp3") + "\r\n" + url("gone2.mp3") + "\n" +
                             "<key>Location</key>\n<string>file://localhost/split.mp3</string>\n" +
                             url("%c3%a9.mp3") + "\n";
    const auto playlist = dir.write("Library.xml", text);
    const auto result = read_itunes_playlist({playlist, dir.path(), {}});
    const auto gone = (dir / "My Music/gone.mp3").string();
    const auto gone2 = (dir / "My Music/gone2.mp3").string();
    // Missing files stay in the entries where they appear, and a repeated file is listed twice.
    EXPECT_THAT(result.entries, ElementsAre(a, gone, gone2, a));
    EXPECT_THAT(result.missing, ElementsAre(gone, gone2));
    // Two missing files still give a single box message.
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].kind, PlaylistMessage::Kind::Box);
    EXPECT_EQ(result.messages[0].text, "One or more files not exists");
    EXPECT_EQ(result.messages[0].caption, "Not exists");
    EXPECT_EQ(result.messages[0].icon, seams::MessageIcon::Error);
}

TEST(ItunesReader, NoMessageWhenAllFilesExist) {
    TempDir dir;
    const auto a = dir.write("a.mp3", "").string();
    // read_itunes_text takes the text directly, with the folder as its second argument.
    const auto result = read_itunes_text(location_line("file://localhost" + a) + "\n", dir.path());
    EXPECT_THAT(result.entries, ElementsAre(a));
    EXPECT_THAT(result.messages, IsEmpty());
}

}  // namespace
}  // namespace playlists
