#include "media_players.h"

#include <unistd.h>

#include <chrono>

namespace testing_support {
namespace {

constexpr auto start_timeout = std::chrono::seconds(20);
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
    player.bus_name = bus.wait_for_name("org.mpris.MediaPlayer2." + program_name, start_timeout);
    if (player.bus_name.empty()) {
        player.skip_reason = program_name + " did not appear on the bus: " + read_file(log);
        player.program.reset();
    }
    return player;
}

}  // namespace

TestPlayer start_mpv(const PrivateSessionBus& bus, const TempDir& folder, const std::vector<std::string>& arguments) {
    std::filesystem::path script;
    for (const char* candidate : {"/usr/lib/mpv-mpris/mpris.so", "/etc/mpv/scripts/mpris.so"})
        if (std::filesystem::exists(candidate)) script = candidate;
    if (script.empty()) return {nullptr, {}, "mpv's MPRIS script (mpv-mpris) is not installed"};
    std::vector<std::string> all{"--no-config", "--idle=yes", "--ao=null", "--vo=null", "--no-terminal",
                                 "--script=" + script.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto log = folder / "mpv.log";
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
    if (as_root && chown(home.c_str(), nobody, nobody) != 0) return {nullptr, {}, "cannot prepare a home for VLC"};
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

}  // namespace testing_support
