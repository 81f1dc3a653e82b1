// What each address of an imported playlist becomes in the track list.
#include "playback/track_address.h"

#include <gtest/gtest.h>

namespace {

TEST(TrackEntry, LocalFilesBecomePathsOtherAddressesStay) {
    const std::pair<const char*, std::string> cases[] = {
        {"file:///music/a.mp3", "/music/a.mp3"},
        {"file:///music/b%20c.mp3", "/music/b c.mp3"},
        {"FILE://localhost/music/a.mp3", "/music/a.mp3"},
        {"file:///music/caf%C3%A9.mp3", "/music/caf\xC3\xA9.mp3"},
        {"file:///music/old%E9.mp3", "/music/old\xE9.mp3"},  // bytes that are no UTF-8 stay bytes
        {"file:///music/100%.mp3", "/music/100%.mp3"},
        {"file:///music/a.mp3?x#y", "/music/a.mp3"},
        {"file://server/share/a.mp3", "file://server/share/a.mp3"},  // another machine's file
        {"file:///music/a%00.mp3", "file:///music/a%00.mp3"},        // no file is named with a zero byte
        {"http://radio.example/stream", "http://radio.example/stream"},
        {"", ""},
    };
    for (const auto& [address, entry] : cases) EXPECT_EQ(playback::track_entry(address), entry) << address;
    EXPECT_EQ(playback::track_entries({"file:///b.mp3", "file:///a.mp3"}), (std::vector<std::string>{"/b.mp3", "/a.mp3"}));
}

}  // namespace
