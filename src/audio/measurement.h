#pragma once
// How loud a song is: its integrated loudness (EBU R128, in LUFS) and its
// sample peak, measured from its decoded audio (libmpg123 for MPEG audio,
// FFmpeg for every other format) with libebur128.

#include <filesystem>
#include <optional>
#include <stop_token>

#include "audio/audio_result.h"
#include "audio/damage.h"

namespace audio {

struct Measurement {
    double lufs = 0;     // integrated loudness
    double peak = 0;     // the largest sample, 1.0 being full scale
    double seconds = 0;  // the audio's length
    // What decoding passed by: the figures are of the audio that decoded.
    std::optional<Damage> damage = {};

    bool operator==(const Measurement&) const = default;
};

// A failure when the song cannot be decoded or holds no audio loud enough to
// measure; a damaged song is measured as far as it decodes. `stop` is asked
// between blocks of samples.
Result<Measurement> measure(const std::filesystem::path& song, std::stop_token stop);

}  // namespace audio
