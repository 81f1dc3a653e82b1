#pragma once
// Which media player the program follows when several are running: the one
// that is playing, else the first by name.

#include <optional>
#include <string>
#include <vector>

namespace playback {

struct RunningPlayer {
    std::string name;             // its name on the bus
    std::string playback_status;  // "Playing", "Paused", "Stopped" or empty when unknown
};

// The index of the chosen player; nothing when none runs.
std::optional<std::size_t> choose_player(const std::vector<RunningPlayer>& players);

}  // namespace playback
