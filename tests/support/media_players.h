#pragma once
// Real MPRIS2 media players started on a test's private bus, playing to no
// sound device. When a player cannot start here, `skip_reason` says why, so
// the test skips with that reason instead of passing.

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

}  // namespace testing_support
