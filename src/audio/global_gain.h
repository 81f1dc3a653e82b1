#pragma once
// The loudness of an MP3 changed without decoding it: every granule's
// global_gain field moved by the same whole number of steps of 1.5 dB (the
// scale the decoder applies to the whole granule), as the frames, their sizes
// and the audio's length stay. A frame protected by a CRC gets its CRC made
// anew; the encoder's Xing/LAME frame, which holds no audio, keeps its bytes
// except the ReplayGain it carries (cleared, its CRC made anew), so no player
// changes the loudness again.

#include <cstdint>
#include <span>
#include <string_view>

#include "audio/audio_result.h"

namespace audio {

// The decibels one step of global_gain stands for.
inline constexpr double step_db = 1.5;

// Adds `steps` to every global_gain of `audio` (MPEG audio frames, no tags),
// in place, each kept within 0 to 255. Bytes between frames stay as they are;
// a last frame cut short keeps what it holds. A failure for a free bit rate
// stream, whose frames cannot be walked: `audio` may then be changed in part.
Result<Done> change_global_gain(std::span<char> audio, int steps);

// The CRC-16 that protects an MPEG frame (polynomial 0x8005, start 0xFFFF).
std::uint16_t mpeg_crc(std::string_view bytes);
// The CRC-16 of a LAME frame (polynomial 0x8005 reflected, start 0).
std::uint16_t lame_crc(std::string_view bytes);

}  // namespace audio
