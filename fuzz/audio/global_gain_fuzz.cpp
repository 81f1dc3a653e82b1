// Any bytes as the frames of an MP3 whose gain changes: the first byte gives
// the steps (-128 to 127), the rest is the audio. A changed stream keeps its
// size, and steps of 0 change nothing but the encoder frame's ReplayGain.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/global_gain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string audio(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int steps = static_cast<std::int8_t>(data[0]);
    std::string error;
    const auto gained = audio::with_global_gain(audio, steps, error);
    if (gained && gained->size() != audio.size()) __builtin_trap();
    if (!gained && error.empty()) __builtin_trap();
    return 0;
}
