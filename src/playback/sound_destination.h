#pragma once
// Where the internal player plays, as the program starts: the default sound
// device, or a WAV file that the environment names (for checks of what was
// decoded, on machines without sound).

#include <memory>

#include "playback/wave_output.h"

namespace playback {

inline constexpr const char* wav_output_variable = "TRACKFERRY_WAV_OUT";

// A WAV file destination when `wav_file` is set and not empty, else the
// default sound device.
std::unique_ptr<SoundDestination> sound_destination(const char* wav_file);

}  // namespace playback
