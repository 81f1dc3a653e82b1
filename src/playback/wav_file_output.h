#pragma once
// A WAV file in place of the sound device: everything played while the
// destination exists goes into one file, in order, at the pace a device
// would take it. So what the player decoded can be checked afterwards.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "playback/wave_output.h"

namespace playback {

class WavFileDestination : public SoundDestination {
public:
    // The file is created at the first open, replacing one of that name.
    explicit WavFileDestination(std::filesystem::path file);
    // Throws OutputError when the file cannot be written, or when the format
    // differs from that of the first file played into it.
    std::unique_ptr<WaveOutput> open(audio::WaveFormat format) override;

    // Appends samples and keeps the header's sizes right after each write.
    void append(std::span<const unsigned char> samples);

private:
    void write_header();

    std::filesystem::path path_;
    std::ofstream file_;
    std::optional<audio::WaveFormat> format_;
    std::uint32_t data_bytes_ = 0;
};

}  // namespace playback
