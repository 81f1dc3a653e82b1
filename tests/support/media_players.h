#pragma once
// Real MPRIS2 media players started on a test's private bus, playing to no
// sound device. When a player cannot start here, `skip_reason` says why, so
// the test skips with that reason instead of passing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "background_program.h"
#include "private_session_bus.h"
#include "temp_dir.h"

namespace testing_support {

struct TestPlayer {
    std::unique_ptr<BackgroundProgram> program;
    std::string bus_name;  // "org.mpris.MediaPlayer2.mpv"
    std::string skip_reason;
};

// mpv with its MPRIS script; it stays (Stopped) after a stop. `arguments`
// are mpv's: files and options such as "--start=5", "--pause=yes".
TestPlayer start_mpv(const PrivateSessionBus& bus, const TempDir& folder, const std::vector<std::string>& arguments);

// VLC with its D-Bus control and the files in its playlist, paused at the
// first. VLC refuses to run as root, so then it runs as user "nobody".
TestPlayer start_vlc(const PrivateSessionBus& bus, const TempDir& folder, const std::vector<std::string>& files);

// A test beside media players: a private bus (the test skips with the reason
// when it or the sound tools are missing) and waits on a player's state.
class MediaPlayerTest : public testing::Test {
protected:
    void SetUp() override;

    // mpv paused 5 s into a 20 s song ("song.mp3", 440 Hz, 128 kbit/s), once
    // it has loaded the song.
    TestPlayer start_paused_mpv() const;
    // VLC holding the entries of vlc_playlist() in its playlist, in that order.
    TestPlayer start_vlc_with_playlist() const;
    // Two files made here, "a.mp3" and "b c.mp3", and a stream address.
    std::vector<std::string> vlc_playlist() const;

    // Waits (up to 5 s) until a property of the player's Player interface
    // reads as `wanted` says; returns what it read last.
    std::string wait_for(const TestPlayer& player, const std::string& property,
                         const std::function<bool(const std::string&)>& wanted) const;
    std::string wait_for(const TestPlayer& player, const std::string& property, const std::string& expected) const;
    // Waits until the player's position is `seconds` (to the millisecond) and
    // returns it in whole seconds; -1 when it never got there.
    long long position_near(const TestPlayer& player, long long seconds) const;

    TempDir dir_;
    std::unique_ptr<PrivateSessionBus> bus_;
};

}  // namespace testing_support
