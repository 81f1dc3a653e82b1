/*
 * Tests the playlist entry path helpers against real files in a temporary folder.
 * resolve_relative_entry joins an entry to the playlist's folder and collapses "." and ".."
 * through the system's view of that folder. names_existing_file tells whether an entry names a
 * file rather than a folder. existing_playlist_entry builds on these to turn one playlist line
 * into the path to add, or nothing. It tries the line's own bytes first, then backslashes as
 * separators, then a Windows-1252 reading.
 */
#include "playlists/entry_paths.h"

#include <gtest/gtest.h>
#include <limits.h>

#include "temp_dir.h"

namespace playlists {
namespace {

using testing_support::TempDir;

// Only a bare name keeps the folder as it was given; once "." or ".." appear, the result is built
// from the canonical folder, which is why root is canonicalized before it is compared.
TEST(EntryPaths, ResolvesAgainstThePlaylistFolderAsTheSystemReportsIt) {
    TempDir dir;
    dir.write("Music/a.mp3", "");
    dir.write("Lists/Sub/b.mp3", "");
    const auto root = std::filesystem::canonical(dir.path()).string();
    const auto lists = dir / "Lists";
    const struct {
        std::string entry;
        std::string expected;
    } cases[] = {
        {"b.mp3", lists.string() + "/b.mp3"},  // a bare name keeps the folder as given
        {"../Music/a.mp3", root + "/Music/a.mp3"},
        {"./Sub/../Sub/b.mp3", root + "/Lists/Sub/b.mp3"},
        {root + "/Music/../Music/a.mp3", root + "/Music/a.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_relative_entry(c.entry, lists), c.expected) << c.entry;
}

// An absolute entry ignores the folder, and "/./x.mp3" collapses to "/x.mp3", not "//x.mp3".
TEST(EntryPaths, FileAtTheRootGetsOneSlash) {
    EXPECT_EQ(resolve_relative_entry("/./x.mp3", "/anywhere"), "/x.mp3");
}

// Resolving through a folder that does not exist throws, rather than returning the joined text.
TEST(EntryPaths, AFolderThatCannotBeEnteredIsAnError) {
    TempDir dir;
    EXPECT_THROW(resolve_relative_entry("gone/a.mp3", dir.path()), std::filesystem::filesystem_error);
}

// Relative entries are checked against dir. A folder name, an empty entry and an entry with an
// embedded zero byte all give false; the zero byte does not cut the name short to "Music/a.mp3".
TEST(EntryPaths, OnlyExistingFilesCount) {
    TempDir dir;
    dir.write("Music/a.mp3", "");
    // "C:" is an ordinary folder name here, so "C:/b.mp3" exists and "C:/Music/a.mp3" does not.
    dir.write("C:/b.mp3", "");  // a Linux folder that happens to look like a drive
    const struct {
        std::string entry;
        bool exists;
    } cases[] = {
        {"Music/a.mp3", true},
        {(dir / "Music/a.mp3").string(), true},
        {"Music", false},
        {"", false},
        {"Music/missing.mp3", false},
        {"C:/b.mp3", true},
        {"C:/Music/a.mp3", false},
        {std::string("Music/a.mp3\0x", 13), false},
    };
    for (const auto& c : cases) EXPECT_EQ(names_existing_file(c.entry, dir.path()), c.exists) << c.entry;
}

TEST(EntryPaths, BackslashesSeparateFolders) {
    EXPECT_EQ(backslashes_to_slashes("..\\Music\\a.mp3"), "../Music/a.mp3");
}

// A line's own bytes win whenever they name a file. Only otherwise is each byte read as
// Windows-1252 and written again as UTF-8, so \xE9 becomes \xC3\xA9 and \x80 becomes \xE2\x82\xAC,
// as in the Beyoncé line.
TEST(EntryPaths, LineBytesComeFirstThenTheirWindows1252Reading) {
    TempDir dir;
    dir.write("Music/caf\xE9.mp3", "");                       // a name that is not UTF-8
    dir.write("Music/Beyonc\xC3\xA9 \xE2\x82\xAC.mp3", "");  // "Beyoncé €.mp3"
    dir.write("Music/\xE9t\xE9.mp3", "");
    dir.write("Music/\xC3\xA9t\xC3\xA9.mp3", "");
    const auto lists = dir / "Lists";
    std::filesystem::create_directory(lists);
    const auto music = std::filesystem::canonical(dir / "Music").string();
    const struct {
        std::string line;
        std::optional<std::string> entry;
    } cases[] = {
        {"..\\Music\\caf\xE9.mp3", music + "/caf\xE9.mp3"},
        {music + "/caf\xE9.mp3", music + "/caf\xE9.mp3"},
        {"..\\Music\\Beyonc\xE9 \x80.mp3", music + "/Beyonc\xC3\xA9 \xE2\x82\xAC.mp3"},
        {"../Music/\xE9t\xE9.mp3", music + "/\xE9t\xE9.mp3"},  // both readings name a file: the bytes win
        {"../Music/Beyonc\xC3\xA9 \xE2\x82\xAC.mp3", music + "/Beyonc\xC3\xA9 \xE2\x82\xAC.mp3"},
        {"../Music/caf\xC3\xA9.mp3", std::nullopt},  // UTF-8 is not read as Windows-1252
        {"../Music/na\xEFve.mp3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(existing_playlist_entry(c.line, lists), c.entry) << testing::PrintToString(c.line);
}

// A backslash is kept as part of a name whenever the line, as written, names a file. A colon in
// second place is not taken as a drive letter.
TEST(EntryPaths, ALineThatNamesAFileAsItStandsIsKept) {
    TempDir dir;
    dir.write("Music/1:intro.mp3", "");
    dir.write("Music/x\\y.mp3", "");
    dir.write("Music/x/y.mp3", "");
    dir.write("Music/y.mp3", "");
    const auto music = std::filesystem::canonical(dir / "Music").string();
    const struct {
        std::string line;
        std::optional<std::string> entry;
    } cases[] = {
        {"1:intro.mp3", music + "/1:intro.mp3"},  // ":" second, as in a drive letter
        {"x\\y.mp3", music + "/x\\y.mp3"},        // the name holds the "\"
        {music + "/x\\y.mp3", music + "/x\\y.mp3"},
        {"..\\Music\\y.mp3", music + "/y.mp3"},  // only a "\" that names nothing separates
        {"C:\\Music\\y.mp3", std::nullopt},     // a drive names no file here
    };
    for (const auto& c : cases) EXPECT_EQ(existing_playlist_entry(c.line, dir / "Music"), c.entry) << c.line;
}

TEST(EntryPaths, PathsUpToTheSystemsLimitCount) {
    TempDir dir;
    // Folders of 200 bytes down to a file whose path is one byte shorter than
    // the system takes (PATH_MAX counts the ending zero byte).
    const std::string root = std::filesystem::canonical(dir.path()).string();
    std::string path = root;
    while (PATH_MAX - 1 - path.size() > 256) path += "/" + std::string(200, 'd');
    path += "/" + std::string(PATH_MAX - 2 - path.size(), 'f');
    ASSERT_EQ(path.size(), std::size_t{PATH_MAX - 1});
    dir.write(path.substr(root.size() + 1), "");
    dir.write("a.mp3", "");
    std::string repeated_folders;
    while (repeated_folders.size() < PATH_MAX) repeated_folders += "./";
    const struct {
        std::string line;
        std::optional<std::string> entry;
    } cases[] = {
        {path, path},
        {repeated_folders + "a.mp3", std::nullopt},  // too long, though its folders lead to a file
        {std::string(2 * PATH_MAX, '\xE9'), std::nullopt},
    };
    // Both helpers must agree: a line gives an entry exactly when names_existing_file accepts it.
    for (const auto& c : cases) {
        EXPECT_EQ(existing_playlist_entry(c.line, dir.path()), c.entry) << c.line.size();
        EXPECT_EQ(names_existing_file(c.line, dir.path()), c.entry.has_value()) << c.line.size();
    }
}

TEST(EntryPaths, ExistingPlaylistEntryKeepsAbsoluteAndResolvesRelative) {
    TempDir dir;
    const auto file = dir.write("Music/\xC3\xA9t\xC3\xA9.mp3", "");
    const auto lists = dir / "Lists";
    std::filesystem::create_directory(lists);
    const auto music = std::filesystem::canonical(dir / "Music").string();
    // The relative Windows-style line needs two steps to reach the UTF-8 name: its backslashes
    // become slashes, and its \xE9 bytes are read as Windows-1252.
    EXPECT_EQ(existing_playlist_entry("..\\Music\\\xE9t\xE9.mp3", lists), music + "/\xC3\xA9t\xC3\xA9.mp3");
    EXPECT_EQ(existing_playlist_entry(file.string(), lists), file.string());
    // A line that resolves to a folder gives no entry.
    EXPECT_EQ(existing_playlist_entry("..\\Music", lists), std::nullopt);
}

}  // namespace
}  // namespace playlists
