// Re-laying folders on a plain folder: the order a folder gets, that nothing
// is lost, that a re-lay killed half way is finished by the next pass, and
// that a journal or work folder a stick carries cannot make a re-lay move,
// hide or remove anything of the person's.
// (The order on a real exFAT medium: stick_order_test.)
#include "copy/relay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "copy/relay_plan.h"
#include "copy/work_folder.h"
#include "file_tree.h"
#include "platform/folder_entries.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::files_below;
using testing_support::read_file;
using testing_support::TempDir;
using Names = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

TEST(RelayOrder, OurEntriesInTheirOrderThenEverythingElseByName) {
    struct Case {
        const char* what;
        Names ours;
        Names present;
        Names order;
    };
    const Case cases[] = {
        {"a grown list", {"a", "b", "c", "d"}, {"a", "c", "d", "b"}, {"a", "b", "c", "d"}},
        // By name, whatever order the file system lists them in, so that
        // they do not change places from pass to pass.
        {"foreign entries after ours, by name", {"b", "a"}, {"x", "a", "playlist.m3u", "b", "Album"},
         {"b", "a", "Album", "playlist.m3u", "x"}},
        {"foreign entries by name without regard to letter case", {}, {"notes.txt", "b.jpg", "Cover.jpg"},
         {"b.jpg", "Cover.jpg", "notes.txt"}},
        {"a song listed twice stands once", {"a", "b", "a"}, {"b", "a"}, {"a", "b"}},
        {"a song of ours the folder does not hold", {"gone", "a"}, {"a"}, {"a"}},
        {"an empty folder", {}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(copy::relay_order(c.ours, c.present), c.order) << c.what;
}

// What a re-lay puts first: the folders that hold the pass's songs, in the
// order the list first names them, then the folder's own songs in list order.
TEST(RelayNames, FoldersTheListNamesFirstThenItsSongs) {
    using copy::PlannedAction;
    const std::vector<copy::Placement> placed = {
        {PlannedAction::Copy, "/t/Zebra/1.mp3"},
        {PlannedAction::Copy, "/t/b.mp3"},
        {PlannedAction::AlreadyThere, "/t/Apple/1.mp3"},
        {PlannedAction::Replace, "/t/Zebra/2.mp3"},
        {PlannedAction::OwnCopy, "/t/a.mp3"},
        {PlannedAction::Copy, "/t/Zebra/Live/3.mp3"},
        {PlannedAction::Repeat, "/t/Kiwi/1.mp3"},  // leaves no file of its own
        {PlannedAction::Refused, ""},
        {PlannedAction::Copy, "/t2/Mango/1.mp3"},  // beside the target, not in it
        {PlannedAction::Copy, "/t/b.mp3"},
    };
    const struct {
        const char* folder;
        Names names;
    } cases[] = {
        {"/t", {"Zebra", "Apple", "b.mp3", "a.mp3"}},
        {"/t/", {"Zebra", "Apple", "b.mp3", "a.mp3"}},
        {"/t/Zebra", {"Live", "1.mp3", "2.mp3"}},
        {"/t/Kiwi", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(copy::relay_names(placed, c.folder), c.names) << c.folder;
}

// A journal's fields, joined as a pass writes them.
std::string journal(const Names& fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : std::string(1, '\0')) + field;
    return text;
}

class RelayTest : public ::testing::Test {
protected:
    RelayTest() { fresh_target(); }

    void fresh_target() {
        fs::remove_all(stick());
        fs::create_directory(stick());
    }
    // The target ("stick") holding `names` in `folder`, each file's bytes its name.
    void fill(const std::string& folder, const Names& names) {
        for (const std::string& name : names) dir_.write("stick/" + folder + name, name);
    }
    fs::path stick() const { return dir_ / "stick"; }
    std::string target() const { return stick().string(); }
    fs::path work_folder() const { return copy::work_folder_of(target()); }
    fs::path holding() const { return work_folder() / "relay"; }
    fs::path journal_file() const { return work_folder() / "relay.journal"; }
    Names sorted(Names names) const {
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
};

TEST_F(RelayTest, AFolderAndTheTargetAreReLaidByRenamesAndKeepEveryEntry) {
    ASSERT_FALSE(copy::open_work_folder(target()));
    const Names album = {"03 c.mp3", "01 a.mp3", "Folder.jpg", "02 b.mp3"};
    fill("Album/", album);
    fill("", {"song.mp3", "notes.txt"});
    const auto album_folder = stick() / "Album";

    ASSERT_FALSE(copy::relay_folder(target(), album_folder.string(), {"01 a.mp3", "02 b.mp3", "03 c.mp3"},
                                    devices::EntryOrder::Exfat));
    const Names relaid = platform::listed_entries(album_folder);
    EXPECT_EQ(sorted(relaid), sorted(album));
    for (const std::string& name : album) EXPECT_EQ(read_file(album_folder / name), name);

    ASSERT_FALSE(copy::relay_folder(target(), target(), {"song.mp3"}, devices::EntryOrder::Fat));
    EXPECT_EQ(sorted(platform::listed_entries(stick())),
              (Names{".trackferry", "Album", "notes.txt", "song.mp3"}));
    // No filler, holding folder or journal is left.
    EXPECT_TRUE(platform::listed_entries(work_folder()).empty());
    copy::close_work_folder(target());
    EXPECT_FALSE(fs::exists(work_folder()));
}

// A pass killed while it re-lays: every song stays in the target, and the
// next pass puts it back in its folder and removes the fillers it made.
TEST_F(RelayTest, AKilledReLayIsFinishedByTheNextPass) {
    Names songs;
    for (int i = 0; i < 3000; ++i) songs.push_back("song " + std::to_string(i) + ".mp3");
    for (const std::string folder : {"", "Album/"}) {
        SCOPED_TRACE(folder.empty() ? "the target" : "a folder");
        ASSERT_FALSE(copy::open_work_folder(target()));
        fill(folder, songs);
        const std::string relaid = folder.empty() ? target() : (stick() / "Album").string();
        const pid_t child = fork();
        if (child == 0) {
            copy::relay_folder(target(), relaid, songs, devices::EntryOrder::Exfat);
            _exit(0);
        }
        // Killed once the re-lay is under way, as a pulled stick or a closed lid would end it.
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !fs::exists(journal_file()) && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(fs::exists(journal_file())) << "killed before the re-lay ended";

        ASSERT_EQ(copy::finish_interrupted_relay(target()), std::nullopt);
        EXPECT_FALSE(fs::exists(journal_file()));
        Names found = platform::listed_entries(relaid);
        std::erase(found, std::string(".trackferry"));
        std::erase(found, std::string("Album"));
        EXPECT_EQ(sorted(found), sorted(songs));
        EXPECT_TRUE(platform::listed_entries(work_folder()).empty());
        EXPECT_FALSE(fs::exists(stick() / ".trackferry-relay"));
        for (const std::string& name : songs) fs::remove(fs::path(relaid) / name);
    }
}

// Journals a stick can carry, written by no pass (or by one that missed a
// name): each is checked before anything moves. One that cannot be trusted
// is set aside and the copy is refused with where entries wait; one that
// can is finished without touching a file that is not ours.
TEST_F(RelayTest, AJournalIsCheckedBeforeItIsFollowed) {
    const std::string v1 = "trackferry relay 1";
    const std::string v2 = "trackferry relay 2";
    struct Case {
        const char* what;
        std::string journal;
        bool trusted = false;
        bool as_link = false;  // the journal is a link to a file outside the target holding these bytes
    };
    const std::string outside = (dir_ / "outside").string();
    const Case cases[] = {
        {"a folder that climbs out", journal({v2, "rebuild", "..", "0", "outside", "stick"})},
        {"a folder beside the target", journal({v2, "rebuild", "../outside", "0", "keep.mp3", "inner"})},
        {"an absolute folder", journal({v2, "rebuild", outside, "0", "keep.mp3", "inner"})},
        {"a link on the way", journal({v2, "rebuild", "link/inner", "0", "deep.mp3"})},
        {"a folder that is a link", journal({v2, "rebuild", "link", "0", "keep.mp3", "inner"})},
        {"the work folder", journal({v2, "rebuild", ".trackferry", "0", "relay", "relay.journal"})},
        {"a name with a slash", journal({v2, "root", "", "0", "a.mp3", "../outside/keep.mp3"})},
        {"a name that is the folder itself", journal({v2, "root", "", "0", "a.mp3", ".."})},
        {"a name twice", journal({v2, "root", "", "0", "a.mp3", "a.mp3"})},
        {"more names than the folder holds",
         journal({v2, "root", "", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})},
        {"a person's file named as a filler", journal({v2, "root", "", "1", "a.mp3", "b.mp3"})},
        {"more fillers than the names can need",
         journal({v2, "root", "", "3", "TF000001.TMP", "TF000002.TMP", "TF000003.TMP", "a"})},
        {"a huge filler count", journal({v1, "root", "", "1000000000000", "a.mp3"})},
        {"a filler count past 64 bits", journal({v1, "root", "", "99999999999999999999999", "a.mp3"})},
        {"a filler count that is no number", journal({v2, "root", "", "-1", "a.mp3"})},
        {"zero-filled", std::string(4096, '\0')},
        {"an unknown version", journal({"trackferry relay 3", "root", "", "0", "a.mp3"})},
        {"a link to a journal outside", journal({v2, "root", "", "0", "a.mp3", "b.mp3"}), false, true},
        // The previous version counted its fillers and named the first that
        // were not among the names it moved, so it took the person's
        // TF000001.TMP, which it missed, for one; so can this version's journal.
        {"an old root journal that misses a person's TF000001.TMP",
         journal({v1, "root", "", "3", "a.mp3", "b.mp3", "Album"}), true},
        {"a root journal that misses a person's TF000001.TMP",
         journal({v2, "root", "", "2", "TF000001.TMP", "TF000002.TMP", "a.mp3", "b.mp3", "Album"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_target();
        fs::remove_all(outside);
        fill("", {"a.mp3", "b.mp3", "Album/01.mp3", "Album/02.mp3"});
        dir_.write("stick/TF000001.TMP", "mine");
        // What earlier runs left waiting: the root's entries and a folder's.
        dir_.write("stick/.trackferry/relay/c.mp3", "c.mp3");
        dir_.write("stick/Album/.trackferry-relay/03.mp3", "03.mp3");
        dir_.write("outside/keep.mp3", "keep.mp3");
        dir_.write("outside/inner/deep.mp3", "deep.mp3");
        fs::create_directory_symlink("../outside", stick() / "link");
        if (c.as_link) {
            dir_.write("outside/relay.journal", c.journal);
            fs::create_symlink(dir_ / "outside/relay.journal", journal_file());
        } else {
            dir_.write("stick/.trackferry/relay.journal", c.journal);
        }
        const Files outside_before = files_below(outside);
        Files expected = files_below(stick());
        expected.erase(".trackferry/relay.journal");

        const std::optional<std::string> refusal = copy::finish_interrupted_relay(target());
        EXPECT_EQ(files_below(outside), outside_before);
        if (c.trusted) {
            EXPECT_EQ(refusal, std::nullopt);
            // Finished: the entry that waited is back, the fillers made are gone.
            expected.erase(".trackferry/relay/c.mp3");
            expected["c.mp3"] = "c.mp3";
            EXPECT_EQ(files_below(stick()), expected);
            continue;
        }
        ASSERT_NE(refusal, std::nullopt);
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal_file())));
        EXPECT_TRUE(fs::exists(fs::symlink_status(work_folder() / "relay.journal.bad")));
        Files after = files_below(stick());
        after.erase(".trackferry/relay.journal.bad");
        EXPECT_EQ(after, expected) << "nothing moved";
        EXPECT_NE(refusal->find(holding().string()), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find((stick() / "Album/.trackferry-relay").string()), std::string::npos)
            << *refusal;

        // The next copy puts back what waits in the work folder, and starts.
        EXPECT_EQ(copy::finish_interrupted_relay(target()), std::nullopt);
        EXPECT_EQ(read_file(stick() / "c.mp3"), "c.mp3");
        EXPECT_FALSE(fs::exists(holding()));
    }
}

// An entry that cannot be put back (its name is taken at the root) stays
// where it waits, and every copy is refused naming it until the person has
// moved it; with a journal and without one.
TEST_F(RelayTest, AnEntryThatCannotComeBackWaitsAndTheRefusalSaysWhere) {
    for (const bool with_journal : {true, false}) {
        SCOPED_TRACE(with_journal ? "with a journal" : "without a journal");
        fresh_target();
        dir_.write("stick/a.mp3", "the root's");
        dir_.write("stick/.trackferry/relay/a.mp3", "the one that waits");
        dir_.write("stick/.trackferry/relay/b.mp3", "b.mp3");
        if (with_journal)
            dir_.write("stick/.trackferry/relay.journal",
                       journal({"trackferry relay 2", "root", "", "0", "a.mp3", "b.mp3"}));

        for (int copy = 0; copy < 2; ++copy) {
            const std::optional<std::string> refusal = copy::finish_interrupted_relay(target());
            ASSERT_NE(refusal, std::nullopt);
            EXPECT_NE(refusal->find(holding().string()), std::string::npos) << *refusal;
            EXPECT_EQ(read_file(stick() / "a.mp3"), "the root's");
            EXPECT_EQ(read_file(holding() / "a.mp3"), "the one that waits");
            EXPECT_EQ(read_file(stick() / "b.mp3"), "b.mp3");
        }
        fs::rename(stick() / "a.mp3", stick() / "a (mine).mp3");
        EXPECT_EQ(copy::finish_interrupted_relay(target()), std::nullopt);
        EXPECT_EQ(read_file(stick() / "a.mp3"), "the one that waits");
        EXPECT_FALSE(fs::exists(holding()));
        EXPECT_FALSE(fs::exists(journal_file()));
    }
}

// Sets or clears the flag that makes the file system refuse to move a file,
// whoever asks: a move that fails half way through a re-lay. False where the
// file system has no such flag.
bool set_immutable(const fs::path& file, bool immutable) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
}

TEST_F(RelayTest, AReLayThatFailsHalfWayPutsEveryEntryBackAndSaysSo) {
    for (const std::string folder : {"", "Album/"}) {
        SCOPED_TRACE(folder.empty() ? "the target" : "a folder");
        fresh_target();
        ASSERT_FALSE(copy::open_work_folder(target()));
        fill(folder, {"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
        if (!set_immutable(stick() / folder / "c.mp3", true)) GTEST_SKIP() << "no immutable files here";
        const Files before = files_below(stick());
        const std::error_code error =
            copy::relay_folder(target(), (stick() / folder).string(), {"d.mp3", "a.mp3", "b.mp3", "c.mp3"},
                               devices::EntryOrder::Fat);
        set_immutable(stick() / folder / "c.mp3", false);
        EXPECT_EQ(error, std::errc::operation_not_permitted);
        EXPECT_EQ(files_below(stick()), before);
        EXPECT_EQ(copy::finish_interrupted_relay(target()), std::nullopt);
    }
}

// A work folder that is a link (to a folder outside the target holding a
// journal a re-lay would follow) or a file: nothing is read or written
// through it, and the copy is refused naming it.
TEST_F(RelayTest, AWorkFolderThatIsALinkOrAFileIsNeverWrittenThrough) {
    const std::string root_journal = journal({"trackferry relay 2", "root", "", "0", "a.mp3", "b.mp3"});
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        fresh_target();
        fs::remove_all(dir_ / "outside");
        fill("", {"a.mp3", "b.mp3"});
        dir_.write("outside/relay.journal", root_journal);
        if (link) {
            fs::create_directory_symlink("../outside", work_folder());
        } else {
            dir_.write("stick/.trackferry", root_journal);
        }
        const Files stick_before = files_below(stick());
        const Files outside_before = files_below(dir_ / "outside");

        EXPECT_EQ(copy::open_work_folder(target()), copy::work_folder_refused_error());
        EXPECT_EQ(copy::relay_folder(target(), target(), {"b.mp3"}, devices::EntryOrder::Exfat),
                  copy::work_folder_refused_error());
        const std::optional<std::string> refusal = copy::finish_interrupted_relay(target());
        ASSERT_NE(refusal, std::nullopt);
        EXPECT_EQ(*refusal, copy::work_folder_refusal_text(target()));
        EXPECT_NE(refusal->find(work_folder().string()), std::string::npos);
        copy::close_work_folder(target());
        EXPECT_EQ(files_below(stick()), stick_before);
        EXPECT_EQ(files_below(dir_ / "outside"), outside_before);
    }
}

}  // namespace
