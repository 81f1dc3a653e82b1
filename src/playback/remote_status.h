#pragma once
// The status line of a media player that the program follows.

#include <cstdint>
#include <string>
#include <string_view>

#include "seams/remote_player.h"

namespace playback {

// A span of time written in the user's long time format, e.g. "h:mm:ss" or
// "HH:mm:ss" ('h'/'H' hours, 'm' minutes, 's' seconds, doubled for two
// digits, text in single quotes kept). A span is no time of day: the
// format's time zone and AM/PM parts are left out and hours do not wrap.
// Negative spans count as 0.
std::string duration_text(std::int64_t milliseconds, std::string_view long_time_format);

// "Playing : %s of %s (%d KBps) -> %s": position, length, bit rate and the
// time remaining; without the bit rate when it is not known.
std::string remote_status_text(const seams::RemoteStatus& status, std::string_view long_time_format);

// The status with the bit rate of the file it plays, where the player does
// not say (MPRIS players do not) and the address is a local file: the
// file's own summary tells it.
seams::RemoteStatus with_file_bitrate(seams::RemoteStatus status);

}  // namespace playback
