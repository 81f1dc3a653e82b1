// Input: one byte choosing the file's extension, then the playlist's bytes.
// The file goes through every loading path: open command, drop, recent list.
#include <cstdint>
#include <string_view>

#include "fuzz_folder.h"
#include "playlists/playlist_detection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr const char* names[] = {"list.m3u", "list.pls", "list.fpl",
                                            "list.xml", "list.wpl", "list.mpcpl"};
    const auto playlist = fuzz_folder() / names[data[0] % std::size(names)];
    platform::write_whole_file(playlist, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const auto request = playlists::playlist_request(playlist, fuzz_folder());
    playlists::read_playlist(request);
    playlists::read_dropped_playlist(request);
    playlists::read_recent_playlist(request);
    return 0;
}
