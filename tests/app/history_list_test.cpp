/*
 * Tests THistoryList against an in-memory settings store and a temporary folder of files it is
 * allowed to list. Each test fills the store or adds files, calls SetMaxItems (which loads
 * whatever is stored), and then checks entries and what SaveToRegistry writes back under the
 * MRUList key. The last test also covers a list that has no registry path of its own.
 */
#include "app/history_list.h"

#include <gtest/gtest.h>

#include "fake_seams.h"
#include "temp_dir.h"

namespace {

// Entries are stored under RegPath plus "\\MRUList" as File<n> and Name<n> pairs, counted from 0.
const std::string key = "Zumaro\\Trackferry\\MRUList";

class HistoryListTest : public testing::Test {
protected:
    HistoryListTest() {
        history_.RegPath = "Zumaro\\Trackferry";
        // The list keeps only files that exist, so every name a test adds successfully is created
        // here as an empty file.
        for (const char* name : {"A.m3u", "B.m3u", "C.m3u", "D.m3u", "E.m3u", "F.m3u", "a.m3u"}) dir_.write(name, "");
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    void store(std::size_t index, const std::string& file) {
        settings_.values[{key, "File" + std::to_string(index)}] = file;
        // The stored name's content is never checked on load, but the third test shows that a
        // missing Name<n> ends the load.
        settings_.values[{key, "Name" + std::to_string(index)}] = "ignored";
    }

    testing_support::TempDir dir_;
    testing_support::MemorySettingsStore settings_;
    app::THistoryList history_{settings_};
};

TEST_F(HistoryListTest, NewestFirstAtMostFourExistingFilesOnly) {
    history_.SetMaxItems(4);
    for (const char* name : {"A.m3u", "B.m3u", "C.m3u", "D.m3u", "E.m3u"}) history_.AddFile(path(name));
    // With at most four items, adding the fifth pushes the oldest, A, out of the list.
    EXPECT_EQ(history_.entries(), (std::vector<std::string>{path("E.m3u"), path("D.m3u"), path("C.m3u"), path("B.m3u")}));

    // Adding an entry that is already present moves it to the front instead of listing it twice.
    history_.AddFile(path("B.m3u"));
    EXPECT_EQ(history_.entries(), (std::vector<std::string>{path("B.m3u"), path("E.m3u"), path("D.m3u"), path("C.m3u")}));

    history_.AddFile(path("new.m3u"));  // about to be written: not there yet
    history_.AddFile(dir_.path().string());
    history_.AddFile("");
    // A file that does not exist yet, a folder and an empty path are all refused, so the count
    // stays at 4.
    EXPECT_EQ(history_.ItemCount(), 4u);
    EXPECT_EQ(history_.entries().front(), path("B.m3u"));

    history_.AddFile(path("a.m3u"));  // letter case makes another path
    EXPECT_EQ(history_.entries()[0], path("a.m3u"));
    EXPECT_EQ(history_.entries()[1], path("B.m3u"));
    EXPECT_EQ(app::THistoryList::caption(path("a.m3u")), "a.m3u");
}

TEST_F(HistoryListTest, LoadsTheFirstStoredEntriesAndRemovesTheRestWhenSaving) {
    const char* names[] = {"A.m3u", "B.m3u", "C.m3u", "D.m3u", "E.m3u", "F.m3u"};
    // Six stored pairs, File0 to File5, two more than the limit set next.
    for (std::size_t i = 0; i < 6; ++i) store(i, path(names[i]));
    int changes = 0;
    history_.OnChange = [&] { ++changes; };
    // SetMaxItems loads the stored list, keeps only the first four entries, and calls OnChange.
    history_.SetMaxItems(4);
    EXPECT_EQ(history_.entries(), (std::vector<std::string>{path("A.m3u"), path("B.m3u"), path("C.m3u"), path("D.m3u")}));
    EXPECT_GT(changes, 0);

    // Saving writes index 3 with its file name as Name3, and removes indexes 4 and 5 left over
    // from the six stored.
    history_.SaveToRegistry();
    EXPECT_EQ(settings_.values.at({key, "File3"}), path("D.m3u"));
    EXPECT_EQ(settings_.values.at({key, "Name3"}), "D.m3u");
    EXPECT_FALSE(settings_.values.count({key, "File4"}));
    EXPECT_FALSE(settings_.values.count({key, "Name5"}));
}

TEST_F(HistoryListTest, LoadingStopsAtAGapAndDropsFilesThatHaveGone) {
    store(0, path("A.m3u"));
    store(1, path("gone.m3u"));
    store(2, path("C.m3u"));
    store(4, path("E.m3u"));
    // Without Name2, index 2 counts as a gap, so loading stops after gone.m3u is dropped, and
    // neither C nor E (beyond the real gap at 3) is loaded.
    settings_.values.erase({key, "Name2"});
    history_.SetMaxItems(4);
    EXPECT_EQ(history_.entries(), std::vector<std::string>{path("A.m3u")});
}

TEST_F(HistoryListTest, DeletingForgetsTheStoredListAndAnEmptyListIsNeverStored) {
    store(0, path("A.m3u"));
    history_.SetMaxItems(4);
    // Deleting clears the entries and the stored keys, and saving an empty list then writes
    // nothing.
    history_.DeleteHistory();
    EXPECT_TRUE(history_.entries().empty());
    EXPECT_TRUE(settings_.values.empty());
    history_.SaveToRegistry();
    EXPECT_TRUE(settings_.values.empty());

    // Without a path of its own the list stores nothing.
    app::THistoryList placeholder(settings_);
    // placeholder never gets a RegPath, so saving stores nothing even though it holds an entry.
    placeholder.SetMaxItems(4);
    placeholder.AddFile(path("A.m3u"));
    placeholder.SaveToRegistry();
    EXPECT_TRUE(settings_.values.empty());
}

}  // namespace
