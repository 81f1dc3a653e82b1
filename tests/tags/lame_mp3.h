#pragma once
// MP3 audio as players meet it: a tone encoded by the lame encoder.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "program_run.h"
#include "temp_dir.h"

namespace lame_mp3 {

inline std::string little_endian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

// A 16-bit stereo WAV file at 44100 Hz of `frames` sample pairs; `sample(i)`
// gives the pair (left, right) of frame i.
template <typename Sample>
std::string wav(std::uint32_t frames, Sample sample) {
    constexpr std::uint32_t rate = 44100;
    std::string pcm;
    pcm.reserve(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::pair<std::int16_t, std::int16_t> pair = sample(i);
        pcm += little_endian(static_cast<std::uint16_t>(pair.first), 2) +
               little_endian(static_cast<std::uint16_t>(pair.second), 2);
    }
    return "RIFF" + little_endian(36 + static_cast<std::uint32_t>(pcm.size()), 4) + "WAVEfmt " +
           little_endian(16, 4) + little_endian(1, 2) + little_endian(2, 2) + little_endian(rate, 4) +
           little_endian(rate * 4, 4) + little_endian(4, 2) + little_endian(16, 2) + "data" +
           little_endian(static_cast<std::uint32_t>(pcm.size()), 4) + pcm;
}

using testing_support::find_on_path;

// The encoded audio (no tags) of `seconds` of a two-tone stereo signal at
// 128 kbit/s joint stereo. Throws when lame is missing or fails.
inline std::string audio(int seconds = 1) {
    const auto lame = find_on_path("lame");
    if (lame.empty()) throw std::runtime_error("lame is not installed");
    const testing_support::TempDir dir;
    dir.write("tone.wav", wav(44100 * static_cast<std::uint32_t>(seconds), [](std::uint32_t i) {
                  return std::pair{static_cast<std::int16_t>(6000 * std::sin(i * 0.0627)),
                                   static_cast<std::int16_t>(5000 * std::sin(i * 0.0419))};
              }));
    const auto run = testing_support::run_program(
        lame, {"--quiet", "--noreplaygain", "-b", "128", "-m", "j", "tone.wav", "tone.mp3"}, dir.path());
    if (run.exit_code != 0) throw std::runtime_error("lame failed: " + run.err);
    return testing_support::read_file(dir / "tone.mp3");
}

}  // namespace lame_mp3
