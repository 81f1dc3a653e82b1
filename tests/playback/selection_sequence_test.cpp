// Which entries "&Start MP3" plays when the list changes while it plays.
#include "playback/selection_sequence.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<std::size_t> played(tracklist::TrackList& list, const std::function<void(std::size_t)>& while_playing) {
    playback::SelectionSequence sequence(list);
    std::vector<std::size_t> positions;
    while (const auto position = sequence.next()) {
        positions.push_back(*position);
        while_playing(*position);
    }
    return positions;
}

TEST(SelectionSequence, TakesWhatIsSelectedWhenItsTurnComes) {
    tracklist::TrackList list;
    list.append(std::vector<std::string>{"a", "b", "c", "d"});
    list.set_selection({0, 2});
    EXPECT_EQ(played(list, [](std::size_t) {}), (std::vector<std::size_t>{0, 2}));

    // While the first plays, the user selects the second and drops the third.
    EXPECT_EQ(played(list,
                     [&](std::size_t position) {
                         if (position == 0) list.set_selection({1});
                     }),
              (std::vector<std::size_t>{0, 1}));
}

TEST(SelectionSequence, EndsAtTheCountItStartedWithOrTheCurrentEnd) {
    tracklist::TrackList list;
    list.append(std::vector<std::string>{"a", "b"});
    list.set_selection({0, 1});
    // Entries added while it plays are not played.
    EXPECT_EQ(played(list,
                     [&](std::size_t position) {
                         if (position == 0) {
                             list.append(std::string("c"));
                             list.set_selection({0, 1, 2});
                         }
                     }),
              (std::vector<std::size_t>{0, 1}));

    // An emptied list ends the sequence.
    EXPECT_EQ(played(list, [&](std::size_t) { list.clear(); }), (std::vector<std::size_t>{0}));
}

}  // namespace
