#pragma once
// How loud a device's copies are made: car stereos and old players read no
// ReplayGain, so a stick from a mixed library plays one song at a whisper and
// the next one loud unless the copies themselves are matched.

#include <map>
#include <string>

namespace devices {

enum class LoudnessMode {
    Off,
    Track,  // every song to the target
    Album,  // the songs of one album by the same gain, so quiet songs stay quiet within it
};

struct LoudnessRule {
    LoudnessMode mode = LoudnessMode::Off;
    double target = -18;  // LUFS: ReplayGain 2.0's reference

    bool operator==(const LoudnessRule&) const = default;
};

// The gain a song wants, worked out before a pass is planned.
struct SongGain {
    double gain_db = 0;  // to reach the target: the song's or its album's
    double peak = 0;     // the largest sample before the gain (the album's in album mode), 1.0 full scale
};

// By source path; a song that could not be measured has no entry.
using GainTable = std::map<std::string, SongGain>;

}  // namespace devices
