#pragma once
// A song whose decoder reported errors and passed them by, as players do (a
// damaged packet or a stretch of junk skipped): what it made holds the audio
// that decoded, which may be much shorter than the song, and the user is told.

#include <optional>
#include <string>

namespace audio {

struct Damage {
    std::string reason;  // the decoder's own words for the first error
    double decoded_seconds = 0;
    double length_seconds = 0;  // as the song's header states it; 0 when it states none

    bool operator==(const Damage&) const = default;
};

// The damage a decoder found, once it decoded `decoded_seconds` of a song its
// header says lasts `length_seconds`: nothing when it reported no error.
inline std::optional<Damage> damage_of(const std::string& reason, double decoded_seconds,
                                       double length_seconds) {
    if (reason.empty()) return std::nullopt;
    return Damage{reason, decoded_seconds, length_seconds};
}

}  // namespace audio
