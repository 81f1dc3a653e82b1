/*
 * Tests the PLS reader. It reads the [playlist] section's FileN keys in number order, keeps the
 * existing files resolved against the playlist's folder, and never raises messages.
 */
#include "playlists/pls_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace playlists {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;

// Resolves relative values against the playlist's own folder.
PlaylistReadResult read(const std::filesystem::path& playlist) {
    return read_pls_playlist({playlist, playlist.parent_path(), {}});
}

// NumberOfEntries and Title keys are ignored, and reading stops at the first missing number, so
// File4 is never reached. Section and key names match in any case, and spaces and quotes around a
// value are stripped. A missing file is skipped without stopping, but an empty value ends the
// list. Without a [playlist] section nothing is read.
TEST(PlsReader, ReadsFileKeysUntilTheFirstGap) {
    TempDir dir;
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3"}) dir.write(name, "");
    const auto at = [&](const char* name) { return (dir / name).string(); };
    const struct {
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        {"[playlist]\nFile1=1.mp3\nTitle1=One\nFile2=2.mp3\nFile4=4.mp3\nNumberOfEntries=3\n",
         {at("1.mp3"), at("2.mp3")}},
        {"[PLAYLIST]\r\nfile1=1.mp3\r\nfILE2 = \"2.mp3\" \r\n", {at("1.mp3"), at("2.mp3")}},
        {"[playlist]\nFile1=missing.mp3\nFile2=3.mp3\nFile3=\nFile4=4.mp3\n", {at("3.mp3")}},
        {"[other]\nFile1=1.mp3\n", {}},
        {"File1=1.mp3\n", {}},
    };
    for (const auto& c : cases) {
        const auto result = read(dir.write("list.pls", c.text));
        EXPECT_EQ(result.entries, c.entries) << c.text;
        EXPECT_THAT(result.messages, IsEmpty());
    }
}

TEST(PlsReader, StopsAfterAThousandEntries) {
    TempDir dir;
    dir.write("a.mp3", "");
    std::string text = "[playlist]\n";
    // There are 1001 File keys, one past the limit, so the count shows exactly where reading
    // stops.
    for (int n = 1; n <= 1001; ++n) text += "File" + std::to_string(n) + "=a.mp3\n";
    EXPECT_EQ(read(dir.write("list.pls", text)).entries.size(), 1000u);
}

// Windows-written values are handled as in M3U: backslashes split folders and ".." is resolved,
// drive letters give nothing, and a Latin-1 byte matches either a UTF-8 name or the raw-byte name.
TEST(PlsReader, PlaylistWrittenOnWindowsLoads) {
    TempDir dir;
    dir.write("Music/a.mp3", "");
    dir.write("Music/\xC3\xA9.mp3", "");
    dir.write("Music/caf\xE9.mp3", "");
    const auto playlist = dir.write("Lists/mix.pls",
                                    "[playlist]\r\nFile1=..\\Music\\a.mp3\r\nFile2=C:\\Music\\a.mp3\r\n"
                                    "File3=..\\Music\\\xE9.mp3\r\nFile4=..\\Music\\caf\xE9.mp3\r\n");
    const auto music = std::filesystem::canonical(dir / "Music").string();
    EXPECT_THAT(read(playlist).entries,
                ElementsAre(music + "/a.mp3", music + "/\xC3\xA9.mp3", music + "/caf\xE9.mp3"));
}

// Unlike the M3U reader, an unreadable PLS gives an empty result rather than throwing.
TEST(PlsReader, UnreadablePlaylistGivesNothing) {
    TempDir dir;
    const auto result = read(dir / "missing.pls");
    EXPECT_THAT(result.entries, IsEmpty());
    EXPECT_THAT(result.messages, IsEmpty());
}

}  // namespace
}  // namespace playlists
