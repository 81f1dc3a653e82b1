// Editing the track list: moving selected entries, removing them, sorting.
#include "tracklist/track_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/name_order.h"

namespace {

using tracklist::TrackList;

// Entries named "1" to "n", with the 1-based positions `selected` selected.
TrackList numbered(int count, const std::vector<std::size_t>& selected) {
    TrackList list;
    for (int i = 1; i <= count; ++i) list.append(std::to_string(i));
    std::vector<std::size_t> indices;
    for (std::size_t position : selected) indices.push_back(position - 1);
    list.set_selection(indices);
    return list;
}

std::string order(const TrackList& list) {
    std::string text;
    for (const std::string& entry : list.entries()) text += entry;
    return text;
}

TEST(TrackListEditing, MovingSelectedEntries) {
    const struct {
        std::vector<std::size_t> selected;
        bool up;
        const char* expected;
    } cases[] = {
        {{2, 3}, true, "23145"},  // a block moves as a block
        {{2, 3}, false, "14235"},
        {{2, 4}, true, "21435"},  // apart, each moves
        {{2, 4}, false, "13254"},
        {{1}, true, "12345"},  // the first entry cannot go up: nothing moves
        {{1, 4}, true, "12345"},
        {{5}, false, "12345"},  // the last cannot go down
        {{3, 5}, false, "12345"},
        {{5}, true, "12354"},
        {{1}, false, "21345"},
        {{}, true, "12345"},
        {{1, 2, 3, 4, 5}, false, "12345"},
    };
    for (const auto& c : cases) {
        TrackList list = numbered(5, c.selected);
        const bool moved = c.up ? list.move_selected_up() : list.move_selected_down();
        EXPECT_EQ(order(list), c.expected) << c.expected;
        EXPECT_EQ(moved, order(list) != "12345");
        // Every place that was rewritten has lost its selection.
        if (moved) {
            EXPECT_TRUE(list.selected_indices().empty()) << c.expected;
        }
    }
}

TEST(TrackListEditing, RemovingTheSelectedEntries) {
    TrackList list = numbered(5, {1, 3, 5});
    const auto content = list.content_revision();
    list.remove_selected();
    EXPECT_EQ(order(list), "24");
    EXPECT_TRUE(list.selected_indices().empty());
    EXPECT_NE(list.content_revision(), content);

    list.remove_selected();  // nothing selected: nothing changes
    EXPECT_EQ(order(list), "24");
}

TEST(TrackListEditing, SortingOnceIgnoresLetterCaseAndLaterEntriesGoToTheEnd) {
    TrackList list;
    list.append(std::vector<std::string>{"/m/b.mp3", "/m/A.mp3", "/m/c.mp3", "/m/a.mp3", "/L/z.mp3"});
    list.set_selection({0, 2});
    const auto content = list.content_revision();
    const auto revision = list.revision();
    list.sort_once();
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"/L/z.mp3", "/m/A.mp3", "/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_TRUE(list.selected_indices().empty());
    // The same entries in another order: every figure of the list still holds.
    EXPECT_EQ(list.content_revision(), content);
    EXPECT_NE(list.revision(), revision);

    list.append("/a.mp3");
    EXPECT_EQ(list.entries().back(), "/a.mp3");
}

TEST(TrackListEditing, SortingOnceFollowsTheNameOrder) {
    // Case, "_" against letters, prefixes, bytes above ASCII, names equal but
    // for case, and the same entry twice.
    const std::vector<std::string> entries = {"/m/b.mp3",  "/M/a.mp3",        "/m/_.mp3", "/m/B.mp3",
                                              "/m/b.mp3x", "/m/\xC3\xA9.mp3", "/m/Z.mp3", "/m/a.mp3",
                                              "/m",        "/m/b.mp3",        "/m/[.mp3", "/m/{.mp3",
                                              "/m/~",      "/M/A.mp3"};
    std::vector<std::string> expected = entries;
    std::stable_sort(expected.begin(), expected.end(), platform::name_comes_before);
    TrackList list;
    list.append(entries);
    list.sort_once();
    EXPECT_EQ(list.entries(), expected);
}

TEST(TrackListEditing, SelectAllAndTheSelectedEntries) {
    TrackList list = numbered(3, {});
    list.select_all();
    EXPECT_EQ(list.selected_entries(), (std::vector<std::string>{"1", "2", "3"}));
    list.truncate(1);
    EXPECT_EQ(order(list), "1");
    EXPECT_EQ(list.selected_entries(), (std::vector<std::string>{"1"}));
}

}  // namespace
