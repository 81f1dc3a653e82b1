#pragma once
// The media players of a session bus, reached over MPRIS2: "a media player is
// running" means one is on the bus.

#include <memory>
#include <optional>
#include <string>

#include "seams/remote_player.h"

namespace playback {

// `bus_address`: a D-Bus address such as "unix:path=/run/user/1000/bus";
// nothing for the session bus of this login. A bus that cannot be reached
// counts as a bus without players.
std::unique_ptr<seams::RemotePlayer> connect_remote_player(const std::optional<std::string>& bus_address = {});

}  // namespace playback
