#pragma once
// MP3 audio as players meet it: a tone encoded by the lame encoder.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "program_run.h"
#include "temp_dir.h"

namespace lame_mp3 {

inline std::string little_endian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

// `seconds` of a 16-bit stereo tone at 44100 Hz as a WAV file.
inline std::string wav(int seconds) {
    constexpr std::uint32_t rate = 44100;
    const std::uint32_t frames = rate * static_cast<std::uint32_t>(seconds);
    std::string pcm;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto left = static_cast<std::int16_t>(6000 * std::sin(i * 0.0627));
        const auto right = static_cast<std::int16_t>(5000 * std::sin(i * 0.0419));
        pcm += little_endian(static_cast<std::uint16_t>(left), 2) +
               little_endian(static_cast<std::uint16_t>(right), 2);
    }
    return "RIFF" + little_endian(36 + static_cast<std::uint32_t>(pcm.size()), 4) + "WAVEfmt " +
           little_endian(16, 4) + little_endian(1, 2) + little_endian(2, 2) + little_endian(rate, 4) +
           little_endian(rate * 4, 4) + little_endian(4, 2) + little_endian(16, 2) + "data" +
           little_endian(static_cast<std::uint32_t>(pcm.size()), 4) + pcm;
}

inline std::filesystem::path lame_program() {
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin");
    for (std::string folder; std::getline(path, folder, ':');)
        if (std::filesystem::exists(std::filesystem::path(folder) / "lame"))
            return std::filesystem::path(folder) / "lame";
    throw std::runtime_error("lame is not installed");
}

// The encoded audio (no tags) of `seconds` of the tone at 128 kbit/s joint stereo.
inline std::string audio(int seconds = 1) {
    const testing_support::TempDir dir;
    dir.write("tone.wav", wav(seconds));
    const auto run = testing_support::run_program(
        lame_program(), {"--quiet", "--noreplaygain", "-b", "128", "-m", "j", "tone.wav", "tone.mp3"},
        dir.path());
    if (run.exit_code != 0) throw std::runtime_error("lame failed: " + run.err);
    return testing_support::read_file(dir / "tone.mp3");
}

}  // namespace lame_mp3
