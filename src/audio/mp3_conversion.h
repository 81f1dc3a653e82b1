#pragma once
// The MP3 copy of a song a device cannot play as it is: decoded by FFmpeg,
// encoded by LAME, with the source's tags and cover in the device's form.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "devices/conversion.h"

namespace audio {

struct ConvertedSong {
    std::string bytes;         // the whole file: ID3v2 tag, frames, ID3v1 tag as the tag form says
    int dropped_pictures = 0;  // covers that could not be made baseline JPEGs
    double seconds = 0;        // of the samples decoded and encoded
};

// Nothing, with `error` saying why, when the source cannot be decoded or the
// encoder fails; `keep_going` is asked between blocks of samples, and a false
// answer stops the conversion (error "break").
// `gain_db` is put on the samples before they are encoded.
std::optional<ConvertedSong> convert_to_mp3(const std::filesystem::path& source,
                                            const devices::Conversion& conversion, double gain_db,
                                            const std::function<bool()>& keep_going, std::string& error);

}  // namespace audio
