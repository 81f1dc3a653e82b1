#pragma once
// Which format a song is, as a device profile names formats: read from the
// song's own headers where its extension leaves it open (".ogg" may hold
// Vorbis or Opus, ".m4a" AAC or ALAC).

#include <cstdint>
#include <optional>
#include <string>

#include "devices/conversion.h"

namespace audio {

// A file the program's readers take for audio.
struct SongFormat {
    std::string format;         // as the summary names it: "MP3" (any MPEG audio), "FLAC", "Opus", ...
    std::uint32_t seconds = 0;  // its length, for the room a converted copy will take
};

// The format of the song at `source`; nothing for a file no reader takes for
// audio: a picture, a text, an MP3 without MPEG frames, a FLAC whose headers
// are broken, a file that cannot be read at all.
std::optional<SongFormat> song_format(const std::string& source);

// Whether a device that plays `plays` leaves `song` out: one of the formats
// read here (FLAC, Ogg Vorbis, Opus, MP4 audio, WAV, WMA) other than those
// `plays` names. MPEG audio is never left out: it is never converted.
bool unplayed(const SongFormat& song, devices::PlayedFormats plays);

// Whether `song` is of a lossy format that has no gain a player applies
// (WMA, Ogg Vorbis): only a new encoding can bring it to another loudness.
bool carries_no_gain(const SongFormat& song);

}  // namespace audio
