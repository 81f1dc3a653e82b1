/*
 * Picks one running player in a single pass, tracking both the lowest-named player and the
 * lowest-named one whose status is "Playing"; a playing one wins.
 */
#include "playback/player_choice.h"

namespace playback {

std::optional<std::size_t> choose_player(const std::vector<RunningPlayer>& players) {
    std::optional<std::size_t> first;
    std::optional<std::size_t> first_playing;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const bool playing = players[i].playback_status == "Playing";
        // Only a strictly smaller name replaces, so between equal names the earlier index is kept.
        if (!first || players[i].name < players[*first].name) first = i;
        if (playing && (!first_playing || players[i].name < players[*first_playing].name)) first_playing = i;
    }
    return first_playing ? first_playing : first;
}

}  // namespace playback
