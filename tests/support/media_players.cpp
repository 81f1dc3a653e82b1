/*
 * Starts real mpv and VLC processes on a private D-Bus session bus and watches their MPRIS
 * properties. start_mpv and start_vlc build each player's command line and environment, pointing
 * DBUS_SESSION_BUS_ADDRESS at the test bus and HOME into the test folder. start_player then runs
 * the player in the background with its output going to a log, and waits for the player's name on
 * the bus. A player that is missing or never appears comes back without a program and with a
 * skip_reason. MediaPlayerTest creates the bus in SetUp, makes tone songs, and polls properties
 * every 50 ms for up to 5 s.
 */
#include "media_players.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound_files.h"

namespace testing_support {
namespace {

constexpr auto start_timeout = std::chrono::seconds(20);
// User id used for chown and run_as when the tests run as root.
constexpr uid_t nobody = 65534;

TestPlayer start_player(const PrivateSessionBus& bus, const std::string& program_name,
                        const std::vector<std::string>& arguments, const BackgroundOptions& options,
                        const std::filesystem::path& log) {
    TestPlayer player;
    const auto program = find_on_path(program_name);
    if (program.empty()) {
        player.skip_reason = program_name + " is not installed";
        return player;
    }
    player.program = std::make_unique<BackgroundProgram>(program, arguments, options);
    // An empty name means the player did not claim its name within start_timeout.
    player.bus_name = bus.wait_for_name("org.mpris.MediaPlayer2." + program_name, start_timeout);
    if (player.bus_name.empty()) {
        // The log's contents go into the reason, and dropping the program leaves `program` empty
        // for callers to test.
        player.skip_reason = program_name + " did not appear on the bus: " + read_file(log);
        player.program.reset();
    }
    return player;
}

}  // namespace

TestPlayer start_mpv(const PrivateSessionBus& bus, const TempDir& folder, const std::vector<std::string>& arguments) {
    std::filesystem::path script;
    // If both scripts exist, the later candidate is used.
    for (const char* candidate : {"/usr/lib/mpv-mpris/mpris.so", "/etc/mpv/scripts/mpris.so"})
        if (std::filesystem::exists(candidate)) script = candidate;
    // Fields in order: no program, no bus name, the skip reason.
    if (script.empty()) return {nullptr, {}, "mpv's MPRIS script (mpv-mpris) is not installed"};
    // No user configuration, null audio and video outputs, and idle mode so mpv keeps running with
    // nothing loaded.
    std::vector<std::string> all{"--no-config", "--idle=yes", "--ao=null", "--vo=null", "--no-terminal",
                                 "--script=" + script.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto log = folder / "mpv.log";
    // The log path goes both into the start options and to start_player, which reads it for the
    // skip reason.
    return start_player(bus, "mpv", all,
                        {{{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"HOME", folder.path().string()}},
                         folder.path(),
                         log,
                         {}},
                        log);
}

TestPlayer start_vlc(const PrivateSessionBus& bus, const TempDir& folder, const std::vector<std::string>& files) {
    const auto home = folder / "vlc-home";
    std::filesystem::create_directories(home);
    const bool as_root = geteuid() == 0;
    // As root VLC runs as nobody, so its home must belong to that user.
    if (as_root && chown(home.c_str(), nobody, nobody) != 0) return {nullptr, {}, "cannot prepare a home for VLC"};
    // The dummy interface with the dbus extra interface gives control only over the bus.
    std::vector<std::string> all{"-I", "dummy", "--extraintf", "dbus", "--no-audio", "--no-video", "--start-paused"};
    all.insert(all.end(), files.begin(), files.end());
    const auto log = folder / "vlc.log";
    BackgroundOptions options{{{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"HOME", home.string()}},
                              folder.path(),
                              log,
                              {}};
    if (as_root) options.run_as = nobody;
    return start_player(bus, "vlc", all, options, log);
}

void MediaPlayerTest::SetUp() {
    if (const std::string missing = sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
    try {
        bus_ = std::make_unique<PrivateSessionBus>(dir_);
    } catch (const std::exception& error) {
        // A bus that cannot start skips the test instead of failing it; GTEST_SKIP in SetUp keeps
        // the test body from running.
        GTEST_SKIP() << error.what();
    }
}

TestPlayer MediaPlayerTest::start_paused_mpv() const {
    const auto song = make_tone_mp3(dir_, "song.mp3", {20, 440});
    TestPlayer mpv = start_mpv(*bus_, dir_, {"--start=5", "--pause=yes", song.string()});
    // The player is on the bus before it has loaded the song.
    if (mpv.program) wait_for(mpv, "Position", "4999999");
    return mpv;
}

std::vector<std::string> MediaPlayerTest::vlc_playlist() const {
    // Same order as start_vlc_with_playlist hands the entries to VLC.
    return {(dir_ / "a.mp3").string(), (dir_ / "b c.mp3").string(), "http://radio.invalid/stream"};
}

TestPlayer MediaPlayerTest::start_vlc_with_playlist() const {
    make_tone_mp3(dir_, "a.mp3", {1, 440});
    make_tone_mp3(dir_, "b c.mp3", {1, 660});
    return start_vlc(*bus_, dir_, vlc_playlist());
}

std::string MediaPlayerTest::wait_for(const TestPlayer& player, const std::string& property,
                                      const std::function<bool(const std::string&)>& wanted) const {
    std::string value;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         std::chrono::steady_clock::now() < deadline;) {
        // Each poll asks again over the bus; the last value read is what a timeout returns.
        value = bus_->property(player.bus_name, "org.mpris.MediaPlayer2.Player", property);
        if (wanted(value)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return value;
}

std::string MediaPlayerTest::wait_for(const TestPlayer& player, const std::string& property,
                                      const std::string& expected) const {
    return wait_for(player, property, [&](const std::string& value) { return value == expected; });
}

long long MediaPlayerTest::position_near(const TestPlayer& player, long long seconds) const {
    // Positions are kept in microseconds.
    const auto near = [&](const std::string& text) {
        // Less than 1000 µs off counts as there: for 5 s, 4999999 differs by 1 and passes.
        return !text.empty() && std::llabs(std::stoll(text) - seconds * 1000000) < 1000;
    };
    const std::string value = wait_for(player, "Position", near);
    // The last value is checked again, because wait_for also returns when its 5 s run out.
    return near(value) ? seconds : -1;
}

}  // namespace testing_support
