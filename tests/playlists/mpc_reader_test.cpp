/*
 * Tests the MPC playlist reader. mpc_entry_path picks the path out of one "N,filename,path" line,
 * and the readers turn those paths into existing files resolved against a folder.
 */
#include "playlists/mpc_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace playlists {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;

// The prefix must be digits, then exactly ",filename,". Everything after it is the path, commas
// included. An empty path still counts, while other keys and the header line give no value.
TEST(MpcReader, PathFollowsTheEntryPrefix) {
    const struct {
        std::string line;
        std::optional<std::string> path;
    } cases[] = {
        {"1,filename,a.mp3", "a.mp3"},
        {"20,filename,C:\\b.mp3", "C:\\b.mp3"},
        {"12345,filename,x,y.mp3", "x,y.mp3"},
        {"1,filename,", ""},
        {"1,type,0", std::nullopt},
        {"MPCPLAYLIST", std::nullopt},
        {",filename,a.mp3", std::nullopt},
        {"1,filenames,a.mp3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = mpc_entry_path(c.line);
        // The result is compared through std::optional<std::string>, so a found path and an empty
        // path can be told apart.
        EXPECT_EQ(path ? std::optional<std::string>(*path) : std::nullopt, c.path) << c.line;
    }
}

// Entry numbers past two and three digits are read the same. The missing file numbered 121 is
// dropped without a message.
TEST(MpcReader, ReadsEntriesWhateverTheirNumber) {
    TempDir dir;
    std::string text = "MPCPLAYLIST\r\n";
    std::vector<std::string> expected;
    // The entries go through "..", so the expected paths start from the canonical temp folder.
    const auto music = std::filesystem::canonical(dir.path()).string() + "/Music";
    for (int n = 1; n <= 120; ++n) {
        const std::string name = std::to_string(n) + ".mp3";
        dir.write("Music/" + name, "");
        text +=
            std::to_string(n) + ",type,0\r\n" + std::to_string(n) + ",filename,..\\Music\\" + name + "\r\n";
        expected.push_back(music + "/" + name);
    }
    text += "121,type,0\r\n121,filename,..\\Music\\missing.mp3\r\n";
    const auto playlist = dir.write("Lists/list.mpcpl", text);
    const auto result = read_mpc_playlist({playlist, playlist.parent_path(), {}});
    EXPECT_EQ(result.entries, expected);
    EXPECT_THAT(result.messages, IsEmpty());
}

TEST(MpcReader, BareNamesAndAbsolutePaths) {
    TempDir dir;
    const auto a = dir.write("a.mp3", "").string();
    const auto cafe = dir.write("caf\xE9.mp3", "").string();
    const auto beyonce = dir.write("Beyonc\xC3\xA9.mp3", "").string();
    // A bare name and an absolute path both resolve. A Latin-1 E9 byte matches either a file with
    // that raw byte or the UTF-8 named file.
    const auto result = read_mpc_text("MPCPLAYLIST\n1,filename,a.mp3\n2,filename," + a +
                                          "\n3,filename,caf\xE9.mp3\n4,filename,Beyonc\xE9.mp3\n",
                                      dir.path());
    EXPECT_THAT(result.entries, ElementsAre(a, a, cafe, beyonce));
    // A header with no entries gives an empty list.
    EXPECT_THAT(read_mpc_text("MPCPLAYLIST\n", dir.path()).entries, IsEmpty());
}

}  // namespace
}  // namespace playlists
