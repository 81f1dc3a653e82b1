// The remote player against real media players on a private bus of the
// test's own: mpv with its MPRIS script, and VLC for the track list.
#include "playback/mpris/session_remote_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "media_players.h"
#include "private_session_bus.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TestPlayer;

const std::string player_interface = "org.mpris.MediaPlayer2.Player";

class MprisRemotePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
        try {
            bus_ = std::make_unique<testing_support::PrivateSessionBus>(dir_);
        } catch (const std::exception& error) {
            GTEST_SKIP() << error.what();
        }
        remote_ = playback::connect_remote_player(bus_->address());
    }

    // Waits until a property of the player reads as `wanted` says; returns what it read last.
    std::string wait_for_property(const TestPlayer& player, const std::string& name,
                                  const std::function<bool(const std::string&)>& wanted) {
        std::string value;
        for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
            value = bus_->property(player.bus_name, player_interface, name);
            if (wanted(value)) break;
            std::this_thread::sleep_for(50ms);
        }
        return value;
    }
    std::string wait_for_property(const TestPlayer& player, const std::string& name, const std::string& expected) {
        return wait_for_property(player, name, [&](const std::string& value) { return value == expected; });
    }

    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::PrivateSessionBus> bus_;
    std::unique_ptr<seams::RemotePlayer> remote_;
};

TEST_F(MprisRemotePlayerTest, WithoutAPlayerOnTheBusEveryRequestFindsNone) {
    EXPECT_FALSE(remote_->present());
    EXPECT_EQ(remote_->status(), std::nullopt);
    EXPECT_FALSE(remote_->stop().done());
    EXPECT_FALSE(remote_->seek(5000).done());
    EXPECT_TRUE(remote_->track_addresses().empty());
}

TEST_F(MprisRemotePlayerTest, FollowsAndControlsMpv) {
    const auto song = make_tone_mp3(dir_, "song.mp3", {20, 440});
    const TestPlayer mpv = testing_support::start_mpv(*bus_, dir_, {"--start=5", "--pause=yes", song.string()});
    if (!mpv.program) GTEST_SKIP() << mpv.skip_reason;
    // The player is on the bus before it has loaded the file.
    wait_for_property(mpv, "Position", [](const std::string& value) { return !value.empty() && value != "0"; });

    ASSERT_TRUE(remote_->present());
    const auto status = remote_->status();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->player, "mpv");
    EXPECT_EQ(status->playback_status, "Paused");
    EXPECT_EQ(status->position_ms, 5000);
    EXPECT_NEAR(status->length_ms, 20000, 100);
    EXPECT_EQ(status->bitrate_kbps, 0);  // mpv's metadata holds none
    EXPECT_TRUE(remote_->track_addresses().empty());  // mpv's script offers no track list

    // Positions in microseconds, as the player keeps them.
    const auto near = [](long long microseconds) {
        return [microseconds](const std::string& value) {
            return !value.empty() && std::llabs(std::stoll(value) - microseconds) < 1000;
        };
    };
    EXPECT_TRUE(remote_->seek(5000).done());
    EXPECT_TRUE(near(10000000)(wait_for_property(mpv, "Position", near(10000000))));
    EXPECT_TRUE(remote_->seek(-7000).done());
    EXPECT_TRUE(near(3000000)(wait_for_property(mpv, "Position", near(3000000))));

    EXPECT_TRUE(remote_->change_volume(-1).done());
    EXPECT_EQ(wait_for_property(mpv, "Volume", "0.95"), "0.95");
    EXPECT_TRUE(remote_->change_volume(1).done());
    EXPECT_TRUE(remote_->change_volume(1).done());  // no louder than full
    EXPECT_EQ(wait_for_property(mpv, "Volume", "1"), "1");

    EXPECT_TRUE(remote_->stop().done());
    EXPECT_EQ(wait_for_property(mpv, "PlaybackStatus", "\"Stopped\""), "\"Stopped\"");
    EXPECT_TRUE(remote_->quit().done());
    EXPECT_TRUE(mpv.program->wait_for_exit(5s));
    EXPECT_FALSE(remote_->present());
}

TEST_F(MprisRemotePlayerTest, ReadsVlcsTrackListInItsOrder) {
    const auto first = make_tone_mp3(dir_, "a.mp3", {1, 440});
    const auto second = make_tone_mp3(dir_, "b c.mp3", {1, 660});
    const TestPlayer vlc =
        testing_support::start_vlc(*bus_, dir_, {first.string(), second.string(), "http://radio.invalid/stream"});
    if (!vlc.program) GTEST_SKIP() << vlc.skip_reason;

    EXPECT_EQ(remote_->track_addresses(),
              (std::vector<std::string>{"file://" + first.string(), "file://" + dir_.path().string() + "/b%20c.mp3",
                                        "http://radio.invalid/stream"}));
}

}  // namespace
