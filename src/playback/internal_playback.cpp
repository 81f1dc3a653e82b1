/*
 * Plays one file on a TMPEGPlayer and polls it from the calling thread. It loads the file, opens
 * an output in the file's format and starts the player. It then loops, showing the status,
 * sleeping and serving window messages, until the player ends or a stop is requested. A scoped
 * guard marks the playback busy for that loop only, so the flag drops on each return from it.
 */
#include "playback/internal_playback.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "playback/mpeg_player.h"

namespace playback {
namespace {

constexpr auto poll_interval = std::chrono::milliseconds(50);

// Clears the busy flag on every way out of a playing file.
class BusyWhilePlaying {
public:
    explicit BusyWhilePlaying(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyWhilePlaying() { flag_ = false; }
    BusyWhilePlaying(const BusyWhilePlaying&) = delete;
    BusyWhilePlaying& operator=(const BusyWhilePlaying&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::string playing_status_text(int position, int length, int bitrate) {
    char text[96];
    // A position of 75 seconds prints as 1:15, with %.2d padding the seconds to two digits; the
    // bit rate, given in bits per second, is shown divided by 1000.
    std::snprintf(text, sizeof text, "Playing: %d:%.2d of %d:%.2d (%d KBps)", position / 60, position % 60,
                  length / 60, length % 60, bitrate / 1000);
    return text;
}

std::string exception_status_text(std::string_view message) { return "Exception: " + std::string(message); }

PlayResult InternalPlayback::play(const std::string& path, const ShowStatus& show_status) {
    stop_requested_ = false;
    if (player_busy_) return {PlayEnd::Busy, {}};

    TMPEGPlayer player;
    try {
        player.LoadFile(path);
    } catch (const DecodeError& error) {
        return {PlayEnd::Failed, exception_status_text(error.what())};
    }
    try {
        player.SetOutput(destination_.open(player.Format()));
    } catch (const OutputError& error) {
        return {PlayEnd::NoOutput, exception_status_text(error.what())};
    }
    player.Play();

    // The flag is raised only after loading and opening have succeeded, so their failures leave it
    // clear.
    const BusyWhilePlaying busy(player_busy_);
    while (player.IsPlaying()) {
        show_status(playing_status_text(player.Position(), player.Length(), player.Bitrate()));
        std::this_thread::sleep_for(poll_interval);
        // Messages served here may call request_stop, which the check below sees on this pass; a
        // nested play meanwhile returns Busy.
        pump_.process_pending();
        if (stop_requested_) {
            show_status({});
            player.Stop();
            return {PlayEnd::Stopped, {}};
        }
    }
    if (const auto failure = player.Failure()) return {PlayEnd::Failed, exception_status_text(*failure)};
    return {PlayEnd::Ended, {}};
}

}  // namespace playback
