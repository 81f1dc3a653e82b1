// Any bytes as the frames of an MP3 whose gain changes: the first byte gives
// the steps (-128 to 127), the rest is the audio. The stream keeps its size,
// and a refusal says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/global_gain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string audio(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t before = audio.size();
    const int steps = static_cast<std::int8_t>(data[0]);
    const audio::Result<audio::Done> changed = audio::change_global_gain(audio, steps);
    if (audio.size() != before) __builtin_trap();
    if (!changed && changed.error().empty()) __builtin_trap();
    return 0;
}
