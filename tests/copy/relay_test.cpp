// Re-laying folders on a plain folder: the order a folder gets, that nothing
// is lost, and that a re-lay killed half way is finished by the next pass.
// (The order on a real exFAT medium: stick_order_test.)
#include "copy/relay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "copy/work_folder.h"
#include "platform/folder_entries.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::TempDir;
using Names = std::vector<std::string>;

TEST(RelayOrder, OurSongsInListOrderThenEverythingElseAsItStands) {
    struct Case {
        const char* what;
        Names ours;
        Names present;
        Names order;
    };
    const Case cases[] = {
        {"a grown list", {"a", "b", "c", "d"}, {"a", "c", "d", "b"}, {"a", "b", "c", "d"}},
        {"foreign entries after ours, in their order", {"b", "a"}, {"x", "a", "Album", "b", "playlist.m3u"},
         {"b", "a", "x", "Album", "playlist.m3u"}},
        {"a song listed twice stands once", {"a", "b", "a"}, {"b", "a"}, {"a", "b"}},
        {"a song of ours the folder does not hold", {"gone", "a"}, {"a"}, {"a"}},
        {"an empty folder", {}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(copy::relay_order(c.ours, c.present), c.order) << c.what;
}

class RelayTest : public ::testing::Test {
protected:
    // A target holding `names` in `folder`, each file's bytes its name.
    void fill(const std::string& folder, const Names& names) {
        for (const std::string& name : names) target_.write(folder + name, name);
    }
    std::string target() const { return target_.path().string(); }
    Names sorted(Names names) const {
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir target_;
};

TEST_F(RelayTest, AFolderAndTheTargetAreReLaidByRenamesAndKeepEveryEntry) {
    ASSERT_FALSE(copy::open_work_folder(target()));
    const Names album = {"03 c.mp3", "01 a.mp3", "Folder.jpg", "02 b.mp3"};
    fill("Album/", album);
    fill("", {"song.mp3", "notes.txt"});
    const auto album_folder = target_.path() / "Album";

    ASSERT_FALSE(copy::relay_folder(target(), album_folder.string(), {"01 a.mp3", "02 b.mp3", "03 c.mp3"},
                                    devices::EntryOrder::Exfat));
    const Names relaid = platform::listed_entries(album_folder);
    EXPECT_EQ(sorted(relaid), sorted(album));
    for (const std::string& name : album) EXPECT_EQ(read_file(album_folder / name), name);

    ASSERT_FALSE(copy::relay_folder(target(), target(), {"song.mp3"}, devices::EntryOrder::Fat));
    EXPECT_EQ(sorted(platform::listed_entries(target_.path())),
              (Names{".trackferry", "Album", "notes.txt", "song.mp3"}));
    // No filler, holding folder or journal is left.
    EXPECT_TRUE(platform::listed_entries(copy::work_folder_of(target())).empty());
    copy::close_work_folder(target());
    EXPECT_FALSE(fs::exists(copy::work_folder_of(target())));
}

// A pass killed while it re-lays: every song stays in the target, and the
// next pass puts it back in its folder.
TEST_F(RelayTest, AKilledReLayIsFinishedByTheNextPass) {
    Names songs;
    for (int i = 0; i < 3000; ++i) songs.push_back("song " + std::to_string(i) + ".mp3");
    for (const std::string folder : {"", "Album/"}) {
        SCOPED_TRACE(folder.empty() ? "the target" : "a folder");
        ASSERT_FALSE(copy::open_work_folder(target()));
        fill(folder, songs);
        const std::string relaid = folder.empty() ? target() : (target_.path() / "Album").string();
        const fs::path journal = copy::work_folder_of(target()) / "relay.journal";
        const pid_t child = fork();
        if (child == 0) {
            copy::relay_folder(target(), relaid, songs, devices::EntryOrder::Exfat);
            _exit(0);
        }
        // Killed once the re-lay is under way, as a pulled stick or a closed lid would end it.
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !fs::exists(journal) && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(fs::exists(journal)) << "killed before the re-lay ended";

        ASSERT_FALSE(copy::finish_interrupted_relay(target()));
        EXPECT_FALSE(fs::exists(journal));
        Names found = platform::listed_entries(relaid);
        std::erase(found, std::string(".trackferry"));
        std::erase(found, std::string("Album"));
        EXPECT_EQ(sorted(found), sorted(songs));
        EXPECT_TRUE(platform::listed_entries(copy::work_folder_of(target())).empty());
        EXPECT_FALSE(fs::exists(target_.path() / ".trackferry-relay"));
        for (const std::string& name : songs) fs::remove(fs::path(relaid) / name);
    }
}

TEST_F(RelayTest, AJournalNoPassWroteLeavesEverythingAsItIs) {
    ASSERT_FALSE(copy::open_work_folder(target()));
    EXPECT_FALSE(copy::finish_interrupted_relay(target())) << "no journal: nothing to do";
    target_.write(".trackferry/relay.journal", "something else");
    fill("", {"a.mp3"});
    EXPECT_EQ(copy::finish_interrupted_relay(target()), std::errc::bad_message);
    EXPECT_EQ(read_file(target_.path() / "a.mp3"), "a.mp3");
}

}  // namespace
