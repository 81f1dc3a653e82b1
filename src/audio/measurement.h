#pragma once
// How loud a song is: its integrated loudness (EBU R128, in LUFS) and its
// sample peak, measured from its decoded audio (libmpg123 for MPEG audio,
// FFmpeg for every other format) with libebur128.

#include <filesystem>
#include <optional>
#include <string>

namespace audio {

struct Measurement {
    double lufs = 0;     // integrated loudness
    double peak = 0;     // the largest sample, 1.0 being full scale
    double seconds = 0;  // the audio's length

    bool operator==(const Measurement&) const = default;
};

// Nothing, with `error`, when the song cannot be decoded or holds no audio
// loud enough to measure.
std::optional<Measurement> measure(const std::filesystem::path& song, std::string& error);

}  // namespace audio
