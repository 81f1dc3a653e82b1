#pragma once
// A media player running beside the program, controlled from it: the status
// line follows it, the window's buttons seek and change its volume, its
// playlist can be imported. The player is looked up anew for every request,
// never kept; with none reachable every request finds no player.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace seams {

struct RemoteStatus {
    std::string player;           // the name the player goes by
    std::string playback_status;  // "Playing", "Paused" or "Stopped"
    std::int64_t position_ms = 0;
    std::int64_t length_ms = 0;   // 0 when the player does not know it
    std::int32_t bitrate_kbps = 0;  // 0 when the player does not say
    std::string address;            // what it plays ("file:///..." for a local file); empty when it does not say
};

// What a command to the player came to: an empty error means it was done.
struct RemoteOutcome {
    std::string error;
    bool done() const { return error.empty(); }
};

class RemotePlayer {
public:
    virtual ~RemotePlayer() = default;

    // A player can be reached.
    virtual bool present() = 0;
    // What the player plays; nothing when no player answers.
    virtual std::optional<RemoteStatus> status() = 0;

    virtual RemoteOutcome stop() = 0;
    // Moves playback by the offset, forward when positive.
    virtual RemoteOutcome seek(std::int64_t offset_ms) = 0;
    // One step louder (positive) or quieter (negative).
    virtual RemoteOutcome change_volume(int steps) = 0;
    // Asks the player to end; does not wait until it has.
    virtual RemoteOutcome quit() = 0;

    // The addresses of the player's playlist in its order ("file:///..." for
    // local files); empty when the player keeps no track list it shows.
    virtual std::vector<std::string> track_addresses() = 0;
};

}  // namespace seams
