/*
 * Tests that the M3U reader keeps the lines naming existing files, in order, resolved against the
 * playlist's folder. The tests cover line endings, Windows-written paths, overlong lines and
 * unopenable playlists.
 */
#include "playlists/m3u_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace playlists {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;

// Passes the playlist's own folder as the base for relative lines.
PlaylistReadResult read(const std::filesystem::path& playlist) {
    return read_m3u_playlist({playlist, playlist.parent_path(), {}});
}

TEST(M3uReader, ExtendedPlaylistAddsItsExistingFilesInOrder) {
    TempDir dir;
    std::string text = "#EXTM3U\r\n";
    std::vector<std::string> expected;
    for (const char* name : {"e.mp3", "b.mp3", "d.mp3", "a.mp3", "c.mp3"}) {
        dir.write(name, "");
        text += std::string("#EXTINF:123,Artist - ") + name + "\r\n" + name + "\r\n";
        expected.push_back((dir / name).string());
    }
    // A missing file, a stream URL, a file URL and a blank line each add nothing, and no message
    // is raised for them.
    text += "missing.mp3\r\nhttp://example.com/stream.mp3\r\nfile:///a.mp3\r\n\r\n";
    const auto result = read(dir.write("list.m3u", text));
    EXPECT_EQ(result.entries, expected);
    EXPECT_THAT(result.messages, IsEmpty());
}

// A lone CR does not end a line, so "a.mp3\rb.mp3\r" is one name that matches no file. A folder
// whose name looks like a file is skipped. Reading stops at the 0x1A byte, so b.mp3 after it is
// lost. A repeated line is kept twice.
TEST(M3uReader, LineEndsAndFolders) {
    TempDir dir;
    dir.write("a.mp3", "");
    dir.write("b.mp3", "");
    std::filesystem::create_directory(dir / "folder.mp3");
    const auto a = (dir / "a.mp3").string();
    const auto b = (dir / "b.mp3").string();
    const struct {
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        {"a.mp3\nb.mp3\n", {a, b}},
        {"a.mp3\r\nb.mp3\r\n", {a, b}},
        {"a.mp3\rb.mp3\r", {}},  // one long line naming nothing
        {"a.mp3\nfolder.mp3\nb.mp3", {a, b}},
        {"a.mp3\n\x1A\nb.mp3\n", {a}},
        {"a.mp3\na.mp3\n", {a, a}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(dir.write("list.m3u", c.text)).entries, c.entries) << testing::PrintToString(c.text);
}

// Backslashes act as separators and ".." is resolved, hence the canonical base. Drive-letter and
// UNC lines give nothing. The Latin-1 byte E9 finds the UTF-8 named Beyoncé file, yet still
// matches a file whose name holds that raw byte.
TEST(M3uReader, PlaylistWrittenOnWindowsLoads) {
    TempDir dir;
    dir.write("Music/a.mp3", "");
    dir.write("Music/Beyonc\xC3\xA9.mp3", "");
    dir.write("Music/caf\xE9.mp3", "");
    const auto playlist = dir.write("Lists/mix.m3u",
                                    "#EXTM3U\r\n..\\Music\\a.mp3\r\n..\\Music\\Beyonc\xE9.mp3\r\n"
                                    "C:\\Music\\a.mp3\r\n\\\\server\\share\\a.mp3\r\n"
                                    "..\\Music\\caf\xE9.mp3\r\n");
    const auto music = std::filesystem::canonical(dir / "Music").string();
    EXPECT_THAT(read(playlist).entries,
                ElementsAre(music + "/a.mp3", music + "/Beyonc\xC3\xA9.mp3", music + "/caf\xE9.mp3"));
}

// A million folder levels, in UTF-8 or not, must fail quietly. The a.mp3 line after such a line
// must still be read.
TEST(M3uReader, LinesOfMillionsOfFoldersNameNothing) {
    TempDir dir;
    const auto a = dir.write("a.mp3", "").string();
    std::string slashes;
    std::string backslashes;
    for (int n = 0; n < 1000000; ++n) {
        slashes += "a/";
        backslashes += "\xE9\\";  // not UTF-8 either
    }
    for (const std::string& line : {slashes + "a.mp3", backslashes + "a.mp3"}) {
        const auto result = read(dir.write("list.m3u", line + "\r\na.mp3\r\n"));
        EXPECT_THAT(result.entries, ElementsAre(a));
    }
}

// An absolute line is kept exactly as written; its "../" is not collapsed.
TEST(M3uReader, AbsoluteEntriesStayAsWritten) {
    TempDir dir;
    const auto file = dir.write("Music/a.mp3", "");
    const auto written = (dir / "Music/../Music/a.mp3").string();
    EXPECT_THAT(read(dir.write("list.m3u", written + "\n")).entries, ElementsAre(written));
}

// Both a missing playlist and a directory throw rather than giving an empty result.
TEST(M3uReader, PlaylistThatCannotBeOpenedIsAnError) {
    TempDir dir;
    EXPECT_THROW(read(dir / "missing.m3u"), std::system_error);
    EXPECT_THROW(read(dir.path()), std::system_error);
}

}  // namespace
}  // namespace playlists
