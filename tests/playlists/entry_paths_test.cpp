#include "playlists/entry_paths.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace playlists {
namespace {

using testing_support::TempDir;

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

TEST(EntryPaths, FileAtTheRootGetsOneSlash) {
    EXPECT_EQ(resolve_relative_entry("/./x.mp3", "/anywhere"), "/x.mp3");
}

TEST(EntryPaths, AFolderThatCannotBeEnteredIsAnError) {
    TempDir dir;
    EXPECT_THROW(resolve_relative_entry("gone/a.mp3", dir.path()), std::filesystem::filesystem_error);
}

TEST(EntryPaths, OnlyExistingFilesCount) {
    TempDir dir;
    dir.write("Music/a.mp3", "");
    dir.write("C:/b.mp3", "");  // even a folder named like a drive does not make drive paths work
    const struct {
        std::string entry;
        bool exists;
    } cases[] = {
        {"Music/a.mp3", true},
        {(dir / "Music/a.mp3").string(), true},
        {"Music", false},
        {"", false},
        {"Music/missing.mp3", false},
        {"C:/b.mp3", false},
        {std::string("Music/a.mp3\0x", 13), false},
    };
    for (const auto& c : cases) EXPECT_EQ(names_existing_file(c.entry, dir.path()), c.exists) << c.entry;
}

TEST(EntryPaths, WindowsPlaylistLinesBecomeUtf8Paths) {
    EXPECT_EQ(backslashes_to_slashes("..\\Music\\a.mp3"), "../Music/a.mp3");
    EXPECT_EQ(utf8_or_windows_1252("Beyonc\xE9 \x80"), "Beyonc\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(utf8_or_windows_1252("Beyonc\xC3\xA9"), "Beyonc\xC3\xA9");
}

TEST(EntryPaths, ExistingPlaylistEntryKeepsAbsoluteAndResolvesRelative) {
    TempDir dir;
    const auto file = dir.write("Music/\xC3\xA9t\xC3\xA9.mp3", "");
    const auto lists = dir / "Lists";
    std::filesystem::create_directory(lists);
    const auto music = std::filesystem::canonical(dir / "Music").string();
    EXPECT_EQ(existing_playlist_entry("..\\Music\\\xE9t\xE9.mp3", lists), music + "/\xC3\xA9t\xC3\xA9.mp3");
    EXPECT_EQ(existing_playlist_entry(file.string(), lists), file.string());
    EXPECT_EQ(existing_playlist_entry("..\\Music", lists), std::nullopt);
}

}  // namespace
}  // namespace playlists
