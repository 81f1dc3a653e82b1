#pragma once
// Plays one file with the internal player and keeps the window alive while it
// plays: the status line about 20 times a second, pending window messages
// served between, a stop request seen on the next pass.

#include <functional>
#include <string>

#include "playback/wave_output.h"
#include "seams/event_pump.h"

namespace playback {

enum class PlayEnd {
    Busy,      // another file was playing; nothing started
    Ended,     // the file played to its end
    Stopped,   // a stop request ended it
    Failed,    // the file could not be decoded; the sequence may go on
    NoOutput,  // there was nowhere to play; nothing more can play
};

struct PlayResult {
    PlayEnd end = PlayEnd::Ended;
    std::string message;  // for Failed and NoOutput: the status line that tells why
};

// "Playing: %d:%.2d of %d:%.2d (%d KBps)"
std::string playing_status_text(int position, int length, int bitrate);
// "Exception: %s"
std::string exception_status_text(std::string_view message);

class InternalPlayback {
public:
    using ShowStatus = std::function<void(const std::string&)>;

    InternalPlayback(SoundDestination& destination, seams::EventPump& pump)
        : destination_(destination), pump_(pump) {}

    // Plays `path` and returns when it has ended or was stopped. A file that
    // cannot be opened throws FileOpenError; a thread that cannot be made
    // throws too. The status line is shown through `show_status`.
    PlayResult play(const std::string& path, const ShowStatus& show_status);

    // Seen by the playing loop on its next pass; cleared when a file starts.
    void request_stop() { stop_requested_ = true; }
    bool busy() const { return player_busy_; }

private:
    SoundDestination& destination_;
    seams::EventPump& pump_;
    bool player_busy_ = false;
    bool stop_requested_ = false;
};

}  // namespace playback
