// trackferry play: files through the program's internal MP3 player.
#include <cstdlib>

#include "arguments.h"
#include "command.h"
#include "playback/internal_playback.h"
#include "playback/sound_destination.h"
#include "seams/event_pump.h"

namespace cli {
namespace {

// A console has no window to keep alive.
class NoEvents : public seams::EventPump {
public:
    // Does nothing, so any call the player makes to keep events moving returns at once.
    void process_pending() override {}
};

int run_play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--wav-out"}, {});
    if (parsed.positional.empty()) throw UsageError("expected at least one FILE");
    const auto wav_out = parsed.options.find("--wav-out");
    // --wav-out wins over the environment variable named by playback::wav_output_variable. When
    // neither is set, std::getenv yields nullptr and sound_destination receives that.
    const auto destination = playback::sound_destination(
        wav_out != parsed.options.end() ? wav_out->second.c_str() : std::getenv(playback::wav_output_variable));
    NoEvents no_events;
    // One destination serves the whole loop, so with a WAV file all FILEs are written into it one
    // after another.
    playback::InternalPlayback playback(*destination, no_events);

    int exit_code = exit_done;
    for (const std::string& file : parsed.positional) {
        out << file << "\n";
        // shown is reset for each file and starts empty, so the first status of a file is always
        // printed and later repeats of the same text are skipped.
        std::string shown;
        const playback::PlayResult result = playback.play(file, [&](const std::string& status) {
            if (status == shown) return;
            shown = status;
            // std::endl flushes, so each status line shows up while the file is still playing.
            out << status << std::endl;
        });
        // Failed and NoOutput both make the exit code exit_failed, but only NoOutput stops the
        // loop. With files a, b, c where b cannot be decoded, b's message goes to err and c still
        // plays.
        if (result.end == playback::PlayEnd::Failed || result.end == playback::PlayEnd::NoOutput) {
            err << result.message << "\n";
            exit_code = exit_failed;
        }
        if (result.end == playback::PlayEnd::NoOutput) break;
    }
    return exit_code;
}

const Command play_command{
    "play", "play MP3 files with the internal player",
    "Usage: trackferry play [--wav-out WAV] FILE...\n"
    "Plays each FILE with the program's internal MP3 player, one after another,\n"
    "on the default sound device. With --wav-out, or when the environment variable\n"
    "TRACKFERRY_WAV_OUT names a file, the sound goes into that WAV file instead\n"
    "(16-bit PCM, all files one after another; they must share rate and channels),\n"
    "written at the pace it would be heard.\n"
    "Prints each FILE, then the status line the window shows, whenever it changes:\n"
    "\"Playing: 0:07 of 3:05 (128 KBps)\" (elapsed time, length, first frame's bit rate).\n"
    "A file that cannot be decoded is reported as \"Exception: ...\" on standard\n"
    "error and the next one plays; a file that cannot be opened ends the command,\n"
    "and so does a missing sound device. Exit code 0 when every file played, 3\n"
    "otherwise, 2 for bad arguments.\n",
    run_play};
const RegisterCommand registered{play_command};

}  // namespace
}  // namespace cli
