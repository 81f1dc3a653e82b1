// The remote player against real media players on a private bus of the
// test's own: mpv with its MPRIS script, and VLC for the track list.
#include "playback/mpris/session_remote_player.h"

#include <gtest/gtest.h>

#include "media_players.h"
#include "sound_files.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TestPlayer;

class MprisRemotePlayerTest : public testing_support::MediaPlayerTest {
protected:
    void SetUp() override {
        MediaPlayerTest::SetUp();
        // The remote player connects to the private bus that the base fixture started, if it
        // started one.
        if (bus_) remote_ = playback::connect_remote_player(bus_->address());
    }

    std::unique_ptr<seams::RemotePlayer> remote_;
};

TEST_F(MprisRemotePlayerTest, WithoutAPlayerOnTheBusEveryRequestFindsNone) {
    // With no player on the bus, status is empty, each request reports not done and the track list
    // is empty.
    EXPECT_FALSE(remote_->present());
    EXPECT_EQ(remote_->status(), std::nullopt);
    EXPECT_FALSE(remote_->stop().done());
    EXPECT_FALSE(remote_->seek(5000).done());
    EXPECT_TRUE(remote_->track_addresses().empty());
}

TEST_F(MprisRemotePlayerTest, FollowsAndControlsMpv) {
    const TestPlayer mpv = start_paused_mpv();
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;

    ASSERT_TRUE(remote_->present());
    const auto status = remote_->status();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->player, "mpv");
    EXPECT_EQ(status->playback_status, "Paused");
    // The started mpv is expected to be paused 5000 ms into a track of about 20 s.
    EXPECT_EQ(status->position_ms, 5000);
    EXPECT_NEAR(status->length_ms, 20000, 100);
    EXPECT_EQ(status->bitrate_kbps, 0);  // mpv's metadata holds none
    EXPECT_TRUE(remote_->track_addresses().empty());  // mpv's script offers no track list

    // Seek offsets are relative and in milliseconds: +5000 from 5 s reaches 10 s, then -7000
    // reaches 3 s.
    EXPECT_TRUE(remote_->seek(5000).done());
    EXPECT_EQ(position_near(mpv, 10), 10);
    EXPECT_TRUE(remote_->seek(-7000).done());
    EXPECT_EQ(position_near(mpv, 3), 3);

    // Each volume step is 0.05 of full: -1 from full gives 0.95, and two +1 steps stop at 1.
    EXPECT_TRUE(remote_->change_volume(-1).done());
    EXPECT_EQ(wait_for(mpv, "Volume", "0.95"), "0.95");
    EXPECT_TRUE(remote_->change_volume(1).done());
    EXPECT_TRUE(remote_->change_volume(1).done());  // no louder than full
    EXPECT_EQ(wait_for(mpv, "Volume", "1"), "1");

    EXPECT_TRUE(remote_->stop().done());
    EXPECT_EQ(wait_for(mpv, "PlaybackStatus", "\"Stopped\""), "\"Stopped\"");
    // After quit the process exits and the player is no longer present on the bus.
    EXPECT_TRUE(remote_->quit().done());
    EXPECT_TRUE(mpv.program->wait_for_exit(5s));
    EXPECT_FALSE(remote_->present());
}

TEST_F(MprisRemotePlayerTest, ReadsVlcsTrackListInItsOrder) {
    const TestPlayer vlc = start_vlc_with_playlist();
    if (!vlc.program) GTEST_SKIP() << vlc.skip_reason;

    // Addresses come back in the playlist's order as file URLs, with the space in "b c"
    // percent-encoded and the stream address unchanged.
    const std::string folder = "file://" + dir_.path().string();
    EXPECT_EQ(remote_->track_addresses(), (std::vector<std::string>{folder + "/a.mp3", folder + "/b%20c.mp3",
                                                                     "http://radio.invalid/stream"}));
}

}  // namespace
