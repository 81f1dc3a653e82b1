#pragma once
// The MP3 copy of a song a device cannot play as it is: decoded by FFmpeg,
// encoded by LAME, with the source's tags and cover in the device's form.

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

#include "audio/audio_result.h"
#include "audio/damage.h"
#include "devices/conversion.h"

namespace audio {

struct ConvertedSong {
    std::string bytes;         // the whole file: ID3v2 tag, frames, ID3v1 tag as the tag form says
    int dropped_pictures = 0;  // covers that could not be made baseline JPEGs
    double seconds = 0;        // of the samples decoded and encoded
    // What decoding passed by: the copy holds the audio that decoded.
    std::optional<Damage> damage = {};
};

// A failure, saying why, when the source cannot be decoded or the encoder
// fails; a damaged source is converted as far as it decodes. `stop` is asked
// between blocks of samples. `gain_db` is put on the samples before they are
// encoded.
Result<ConvertedSong> convert_to_mp3(const std::filesystem::path& source,
                                     const devices::Conversion& conversion, double gain_db,
                                     std::stop_token stop);

}  // namespace audio
