#pragma once
// What an imported playlist entry becomes in the track list.

#include <string>
#include <string_view>
#include <vector>

namespace playback {

// A local file address ("file:///music/a%20b.mp3", also with the host
// "localhost") becomes the file's path with its bytes as they are; any other
// address (a stream, a file on another host) is kept unchanged.
std::string track_entry(std::string_view address);

// The entries of a player's playlist, in its order.
std::vector<std::string> track_entries(const std::vector<std::string>& addresses);

}  // namespace playback
