// Which of several running media players the program follows.
#include "playback/player_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoosePlayer, ThePlayingOneElseTheFirstByName) {
    using playback::RunningPlayer;
    // Among playing players the one first by name wins, so y beats z at index 1. With none
    // playing, the first by name among all wins, so mpv beats vlc. The result is an index into the
    // given list, and an empty list gives nullopt.
    const struct {
        std::vector<RunningPlayer> players;
        std::optional<std::size_t> chosen;
    } cases[] = {
        {{}, std::nullopt},
        {{{"org.mpris.MediaPlayer2.vlc", ""}}, 0},
        {{{"org.mpris.MediaPlayer2.vlc", "Paused"}, {"org.mpris.MediaPlayer2.mpv", "Stopped"}}, 1},
        {{{"org.mpris.MediaPlayer2.b", "Paused"}, {"org.mpris.MediaPlayer2.c", "Playing"},
          {"org.mpris.MediaPlayer2.a", "Stopped"}}, 1},
        {{{"org.mpris.MediaPlayer2.z", "Playing"}, {"org.mpris.MediaPlayer2.y", "Playing"}}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(playback::choose_player(c.players), c.chosen);
}

}  // namespace
