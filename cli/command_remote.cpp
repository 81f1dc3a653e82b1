// trackferry remote: the media player the program follows, from the console.
#include <cerrno>
#include <cstdlib>

#include "arguments.h"
#include "command.h"
#include "json_output.h"
#include "playback/mpris/session_remote_player.h"
#include "playback/remote_status.h"
#include "playback/track_address.h"

namespace cli {
namespace {

// Handed to remote_status_text, so the console's status line shows hours, minutes and seconds.
constexpr std::string_view console_time_format = "h:mm:ss";

void print_status(const seams::RemoteStatus& status, std::ostream& out, bool json) {
    // The status line is built once and used by both output forms.
    const std::string line = playback::remote_status_text(status, console_time_format);
    if (json) {
        out << json_line({{"player", json_text(status.player)},
                          {"playback_status", json_text(status.playback_status)},
                          {"position_ms", status.position_ms},
                          {"length_ms", status.length_ms},
                          {"bitrate_kbps", status.bitrate_kbps},
                          {"status_line", json_text(line)}});
    } else {
        // The plain form prints the raw millisecond counts and then the formatted status line.
        out << "Player: " << status.player << "\nPlaybackStatus: " << status.playback_status
            << "\nPosition: " << status.position_ms << "\nLength: " << status.length_ms
            << "\nBitrate: " << status.bitrate_kbps << "\n"
            << line << "\n";
    }
}

// Parses a signed decimal count of seconds and rejects anything that is not one whole number
// within the limit.
std::int64_t seconds_argument(const std::string& text) {
    char* end = nullptr;
    // strtoll sets errno only on a range error, so it is cleared first. A stale value would
    // otherwise reject a good number.
    errno = 0;
    const long long seconds = std::strtoll(text.c_str(), &end, 10);
    constexpr long long limit = 1000LL * 1000 * 1000;  // far beyond any track, and safe in microseconds
    // Empty text, trailing characters ("10s" leaves end on 's'), overflow and values beyond ±1e9
    // are refused. strtoll skips leading spaces and accepts a sign, so " 5" and "+5" pass.
    if (text.empty() || *end != '\0' || errno != 0 || seconds < -limit || seconds > limit)
        throw UsageError("SECONDS must be a whole number, not '" + text + "'");
    return seconds;
}

// The action itself was done exactly when outcome.done(). Otherwise the player's error text goes
// to err and the exit code is exit_failed.
int done_or_failed(const seams::RemoteOutcome& outcome, std::ostream& err) {
    if (outcome.done()) return exit_done;
    err << "trackferry remote: " << outcome.error << "\n";
    return exit_failed;
}

int run_remote(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {}, {"--json"});
    const auto& words = parsed.positional;
    if (words.empty()) throw UsageError("expected status, stop, seek, volume or tracks");
    const std::string& action = words.front();
    // seek and volume take one more word; status, stop and tracks take none.
    const std::size_t wanted = action == "seek" || action == "volume" ? 2 : 1;
    // The count is checked before the action name. "foo x" wants 1 word, has 2, and reports "wrong
    // number of arguments for foo" instead of "unknown action".
    if (words.size() != wanted) throw UsageError("wrong number of arguments for " + action);
    if (action == "volume" && words[1] != "up" && words[1] != "down") throw UsageError("volume takes up or down");
    if (action != "status" && action != "stop" && action != "seek" && action != "volume" && action != "tracks")
        throw UsageError("unknown action " + action);
    // The seconds are parsed before connecting, so a bad SECONDS fails with a usage error without
    // reaching the session bus.
    const std::int64_t seek_seconds = action == "seek" ? seconds_argument(words[1]) : 0;

    const auto player = playback::connect_remote_player();
    // The status is fetched for every action. Having none means no player was found, and the
    // command stops with exit_failed before acting.
    const auto status = player->status();
    if (!status) {
        err << "trackferry remote: no media player on the session bus\n";
        return exit_failed;
    }
    if (action == "status") {
        print_status(playback::with_file_bitrate(*status), out, parsed.has("--json"));
        return exit_done;
    }
    if (action == "stop") return done_or_failed(player->stop(), err);
    // The player is given milliseconds. The limit of 1e9 seconds becomes at most 1e12 ms, well
    // inside int64_t.
    if (action == "seek") return done_or_failed(player->seek(seek_seconds * 1000), err);
    // One step louder is +1, one step quieter is -1; the earlier check left only "up" or "down"
    // here.
    if (action == "volume") return done_or_failed(player->change_volume(words[1] == "up" ? 1 : -1), err);
    // After the checks above, tracks is the only action that can reach this point.
    const std::vector<std::string> entries = playback::track_entries(player->track_addresses());
    if (parsed.has("--json")) {
        out << json_line(json_texts(entries));
    } else {
        for (const std::string& entry : entries) out << entry << "\n";
    }
    return exit_done;
}

const Command remote_command{
    "remote", "control the media player running beside the program",
    "Usage: trackferry remote status [--json]\n"
    "       trackferry remote stop\n"
    "       trackferry remote seek SECONDS\n"
    "       trackferry remote volume up|down\n"
    "       trackferry remote tracks [--json]\n"
    "Reaches the media player the window follows: an MPRIS2 player on the session\n"
    "bus (DBUS_SESSION_BUS_ADDRESS); with several, the one playing, else the first\n"
    "by name.\n"
    "status: the player's name, PlaybackStatus, Position and Length (ms), Bitrate\n"
    "  (kbit/s, from the playing file when the player does not say; 0 when\n"
    "  neither tells) and the window's status line;\n"
    "  --json gives {\"player\", \"playback_status\", \"position_ms\", \"length_ms\",\n"
    "  \"bitrate_kbps\", \"status_line\"}.\n"
    "stop: stops playback. seek: moves by SECONDS (negative: back).\n"
    "volume: one step (5 % of full volume) louder or quieter.\n"
    "tracks: the entries \"Import playlist from currently running Winamp\" would\n"
    "  add, one per line (local files as paths, other addresses as they are);\n"
    "  --json gives one array. Empty when the player shows no track list.\n"
    "Exit code 0 when done, 3 when the player refused or no media player is on\n"
    "the bus, 2 for bad arguments.\n",
    run_remote};
const RegisterCommand registered{remote_command};

}  // namespace
}  // namespace cli
