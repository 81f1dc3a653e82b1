// The order songs stand in on a real exFAT stick (a loop device mounted
// through FUSE), read from the medium itself: car stereos play a folder in
// that order, so it must be the list's, whatever the copy did before; and
// what the medium does to a re-lay (names compared without letter case, a
// full medium) loses and hides nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tags/id3v1_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "background_program.h"
#include "copy/relay.h"
#include "copy/relay_error.h"
#include "copy/work_folder.h"
#include "exfat_stick.h"
#include "file_tree.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class StickOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!stick_.why_not().empty()) GTEST_SKIP() << stick_.why_not();
    }

    // Songs whose names differ in length (as real ones do), the first `count`
    // of a numbered list; `bytes` each.
    std::vector<std::string> songs(int count, const std::string& folder = "Music", std::size_t bytes = 64) {
        std::vector<std::string> paths;
        for (int n = 1; n <= count; ++n) {
            char number[8];
            std::snprintf(number, sizeof number, "%03d", n);
            const std::string name = std::string(number) + " " + std::string(static_cast<std::size_t>(n * 7 % 23), 'x') + ".mp3";
            const fs::path song = dir_ / (folder + "/" + name);
            if (!fs::exists(song)) dir_.write(folder + "/" + name, std::string(bytes, static_cast<char>('a' + n % 26)));
            paths.push_back(song.string());
        }
        return paths;
    }

    static Names names_of(const std::vector<std::string>& paths) {
        Names names;
        for (const std::string& path : paths) names.push_back(fs::path(path).filename().string());
        return names;
    }

    std::string playlist(const std::vector<std::string>& entries) {
        std::string text = "#EXTM3U\n";
        for (const std::string& entry : entries) text += entry + "\n";
        return dir_.write("list.m3u", text).string();
    }

    testing_support::ProgramRun copy(const std::vector<std::string>& entries, std::vector<std::string> args) {
        args.insert(args.begin(), "copy");
        args.insert(args.end(), {"--target", stick_.path().string(), "--list", playlist(entries), "--json"});
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path());
    }

    // The entries a player finds, the work folder (the record of what was made) left out.
    Names on_medium(const std::string& folder = {}) const {
        Names names = stick_.entries_on_medium(folder);
        std::erase(names, std::string(".trackferry"));
        return names;
    }

    // What is left in the work folder: the record alone, no temporary file or journal.
    Names in_work_folder() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(stick_ / ".trackferry"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::TempDir dir_;
    testing_support::ExfatStick stick_{dir_};
};

TEST_F(StickOrderTest, AFreshCopyAndAGrownListStandInListOrder) {
    const auto all = songs(40);
    std::vector<std::string> first = all;
    first.erase(first.begin() + 10, first.begin() + 13);  // three songs come later, in the middle
    const auto fresh = copy(first, {"all"});
    ASSERT_EQ(fresh.exit_code, 0) << fresh.out << fresh.err;
    EXPECT_EQ(on_medium(), names_of(first));
    EXPECT_NE(fresh.out.find("\"relaid\":[]"), std::string::npos) << "a fresh folder needs none";
    EXPECT_EQ(in_work_folder(), Names{"made"});

    // Something of the user's at the stick's root, then the grown list.
    std::ofstream(stick_ / "notes.txt") << "mine";
    const auto grown = copy(all, {"all"});
    ASSERT_EQ(grown.exit_code, 0) << grown.out << grown.err;
    Names expected = names_of(all);
    expected.push_back("notes.txt");
    EXPECT_EQ(on_medium(), expected);
    EXPECT_NE(grown.out.find("\"relaid\":[\"" + stick_.path().string() + "\"]"), std::string::npos) << grown.out;
    EXPECT_EQ(testing_support::read_file(stick_ / "notes.txt"), "mine");

    // A changed song replaced: it stays in its place in the list.
    std::ofstream(all[4]) << "a new master";
    const auto updated = copy(all, {"all", "--update"});
    ASSERT_EQ(updated.exit_code, 0) << updated.out << updated.err;
    EXPECT_NE(updated.out.find("\"replaced\":[{"), std::string::npos) << updated.out;
    EXPECT_EQ(on_medium(), expected);
}

TEST_F(StickOrderTest, FoldersOfATreeAndTheCarsSpreadFoldersStandInListOrder) {
    // Two albums rebuilt as folders; the first holds songs of an earlier pass.
    const auto a = songs(30, "Music/Album A");
    const auto b = songs(12, "Music/Album B");
    std::vector<std::string> earlier(a.begin(), a.begin() + 20);
    ASSERT_EQ(copy(earlier, {"advanced", "--layout", "tree"}).exit_code, 0);
    std::vector<std::string> both = a;
    both.insert(both.end(), b.begin(), b.end());
    const auto tree = copy(both, {"advanced", "--layout", "tree"});
    ASSERT_EQ(tree.exit_code, 0) << tree.out << tree.err;
    const std::string music = (dir_ / "Music").string().substr(1);
    EXPECT_EQ(on_medium(music + "/Album A"), names_of(a));
    EXPECT_EQ(on_medium(music + "/Album B"), names_of(b));

    // A car stereo reads 255 songs a folder: 300 go over two, both in order.
    const auto big = songs(300, "Big");
    const auto car = copy(big, {"advanced", "--layout", "album", "--profile", "car stereo"});
    ASSERT_EQ(car.exit_code, 0) << car.out << car.err;
    // Songs without an album go into the target, and on into folders named
    // after it, which stand before the target's own songs.
    const Names names = names_of(big);
    const Names root = on_medium();
    ASSERT_GE(root.size(), 256u);
    EXPECT_EQ(root.front(), "stick (2)");
    EXPECT_EQ(Names(root.begin() + 1, root.begin() + 256), Names(names.begin(), names.begin() + 255));
    EXPECT_EQ(on_medium("stick (2)"), Names(names.begin() + 255, names.end())) << car.out;
}

// Album folders at the stick's root, beside files of the person's: every
// pass that adds an album re-lays the root, and after each the albums stand
// in the order the list names them, the person's files after them by name,
// never changing places between passes.
TEST_F(StickOrderTest, AlbumFoldersStandInListOrderAndThePersonsFilesKeepTheirPlaces) {
    std::ofstream(stick_ / "notes.txt") << "mine";
    std::ofstream(stick_ / "Cover.jpg") << "mine too";
    // One song of each album, its tag naming it.
    const auto song = [this](const std::string& album) {
        return dir_
            .write("Tagged/" + album + ".mp3",
                   mpeg_fixtures::cbr_frames(6) + id3v1_fixtures::id3v1_block("Song", 1, 13, "", album))
            .string();
    };
    // The albums of each pass's list, one song each.
    const Names passes[] = {
        {"Zebra", "Apple"},
        {"Zebra", "Mango", "Apple"},  // a new album in the middle
        {"Zebra", "Mango", "Apple", "Kiwi"},
    };
    for (const Names& albums : passes) {
        SCOPED_TRACE(testing::PrintToString(albums));
        std::vector<std::string> list;
        for (const std::string& album : albums) list.push_back(song(album));
        const auto run = copy(list, {"by-album"});
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\"relaid\":[\"" + stick_.path().string() + "\"]"), std::string::npos)
            << run.out;
        Names expected = albums;
        expected.insert(expected.end(), {"Cover.jpg", "notes.txt"});
        // The playlist is written after the re-lay, naming only what is
        // there, and takes whichever slot is free: a player plays no playlist
        // as a song, so its place does not count.
        Names found = on_medium();
        EXPECT_EQ(std::erase(found, std::string("playlist.m3u")), 1u);
        EXPECT_EQ(found, expected);
    }
    EXPECT_EQ(testing_support::read_file(stick_ / "notes.txt"), "mine");
    EXPECT_EQ(in_work_folder(), Names{"made"});
}

// A copy killed while it copies, and one killed while it re-lays the stick's
// root: the next run ends with every song there once, in list order, and no
// temporary file or journal left.
TEST_F(StickOrderTest, AKillDuringTheCopiesOrTheReLayIsMadeGoodByTheNextRun) {
    const auto all = songs(240, "Music", 20000);
    const std::vector<std::string> first(all.begin(), all.begin() + 120);
    struct Step {
        const char* what;
        std::vector<std::string> entries;
        std::string waits_for;  // what shows the copy got that far
    };
    const Step steps[] = {
        {"during the copies", first, names_of(first)[40]},
        {"during the re-lay", all, ".trackferry/relay.journal"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        testing_support::BackgroundOptions options;
        options.working_folder = dir_.path();
        testing_support::BackgroundProgram run(
            testing_support::built_program("trackferry"),
            {"copy", "all", "--target", stick_.path().string(), "--list", playlist(step.entries)}, options);
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !fs::exists(stick_ / step.waits_for) && run.running() && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(run.running()) << "the copy ended before it could be killed";
        kill(run.pid(), SIGKILL);
        run.wait_for_exit(std::chrono::seconds(10));

        const auto again = copy(step.entries, {"all"});
        ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
        EXPECT_EQ(on_medium(), names_of(step.entries));
        EXPECT_EQ(in_work_folder(), Names{"made"});
    }
}

// A file of the person's whose name differs from a gap filler's in letter
// case alone, which exFAT takes for the same name: every re-lay of the root
// works around it, and it stays as it was.
TEST_F(StickOrderTest, APersonsFileNamedLikeAFillerStaysAndEveryReLayOfTheRootWorks) {
    const auto all = songs(30);
    std::ofstream(stick_ / "tf000001.tmp") << "mine";
    for (const std::size_t left_out : {10u, 5u, 0u}) {
        SCOPED_TRACE(std::to_string(left_out) + " songs in the middle left out");
        std::vector<std::string> list = all;
        list.erase(list.begin() + 10, list.begin() + 10 + static_cast<std::ptrdiff_t>(left_out));
        const auto run = copy(list, {"all"});
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\"relaid\":[\"" + stick_.path().string() + "\"]"), std::string::npos)
            << run.out;
        Names expected = names_of(list);
        expected.push_back("tf000001.tmp");
        EXPECT_EQ(on_medium(), expected);
        EXPECT_EQ(testing_support::read_file(stick_ / "tf000001.tmp"), "mine");
        EXPECT_EQ(in_work_folder(), Names{"made"});
    }
}

// A stick too full for the folder entries a re-lay makes (one cluster left,
// which the work folder's holding folder would take and then outgrow): the
// re-lay of the root and of a folder does not start, and says so; every
// file stays as it was, where it was.
TEST_F(StickOrderTest, AReLayOnANearlyFullStickFailsAndHidesNothing) {
    const Names names = names_of(songs(60));
    for (const std::string& name : names) {
        std::filesystem::copy_file(dir_ / ("Music/" + name), stick_ / name);
        std::filesystem::create_directories(stick_ / "Album");
        std::filesystem::copy_file(dir_ / ("Music/" + name), stick_ / ("Album/" + name));
    }
    ASSERT_FALSE(copy::open_work_folder(stick_.path().string()));
    const int fd = ::open((stick_ / "big.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    const std::string chunk(1 << 20, 'b');
    off_t size = 0;
    for (ssize_t n; (n = ::write(fd, chunk.data(), chunk.size())) > 0;) size += n;
    struct statvfs medium {};
    ASSERT_EQ(::fstatvfs(fd, &medium), 0);
    ASSERT_EQ(::ftruncate(fd, size - static_cast<off_t>(medium.f_bsize)), 0);
    ::close(fd);
    const Names root_order = on_medium();
    const auto before = testing_support::files_below(stick_.path());

    Names reversed(names.rbegin(), names.rend());
    for (const std::string folder : {"", "Album"}) {
        SCOPED_TRACE(folder.empty() ? "the root" : "a folder");
        EXPECT_EQ(copy::relay_folder(stick_.path().string(), (stick_ / folder).string(), reversed,
                                     devices::EntryOrder::Exfat),
                  copy::RelayError::NoRoom);
    }
    EXPECT_EQ(testing_support::files_below(stick_.path()), before);
    EXPECT_EQ(on_medium(), root_order);
    EXPECT_TRUE(in_work_folder().empty()) << "no journal, no entry waiting";
}

}  // namespace
