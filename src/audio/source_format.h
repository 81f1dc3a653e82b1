#pragma once
// Which format a song is, as a device profile names formats: read from the
// song's own headers where its extension leaves it open (".ogg" may hold
// Vorbis or Opus, ".m4a" AAC or ALAC).

#include <cstdint>
#include <optional>
#include <string>

#include "devices/conversion.h"

namespace audio {

struct UnplayedSong {
    std::string from;           // its format, as the summary names it ("FLAC"); "" when unreadable
    std::uint32_t seconds = 0;  // its length, for the room its copy will take
};

// A song of a format `plays` leaves out: one of the formats read here (FLAC,
// Ogg Vorbis, Opus, MP4 audio, WAV, WMA) other than those `plays` names, or
// such a file that cannot be read (its conversion then says why). Nothing for
// MPEG audio, which is never converted, and for files of other kinds, which
// are copied as they are.
std::optional<UnplayedSong> unplayed_song(const std::string& source, devices::PlayedFormats plays);

}  // namespace audio
