#pragma once
// Decoding a song of any format FFmpeg reads, as the FFmpeg module offers it.
// FFmpeg and its hundred or so libraries of codecs are loaded the first time
// a song needs them (see ffmpeg_module.h), not at every start of a program:
// most runs never decode anything but MP3. Both sides share only this header.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_result.h"

namespace audio {

struct SourceTags {
    std::string title;
    std::string artist;
    std::string album;
    std::string album_artist;
    std::string year;
    std::string genre;
    std::string comment;
    std::string track;  // "3" or "3/12"
    std::string disc;
    std::string picture;  // the cover's bytes; empty when there is none
    std::string picture_mime;
};

// One song being decoded: 32-bit float samples, interleaved, mono or stereo
// (more channels are mixed down to two), at 32, 44.1 or 48 kHz as the source
// has it, else resampled to 44.1 kHz.
class SongDecoder {
public:
    virtual ~SongDecoder() = default;
    virtual int sample_rate() const = 0;
    virtual int channels() const = 0;
    virtual const SourceTags& tags() const = 0;
    // Replaces `samples` by the next decoded ones: the frames they hold
    // (samples per channel), 0 at the end of the song.
    virtual Result<std::size_t> read(std::vector<float>& samples) = 0;
    // The song's length as its header states it, in seconds; 0 when it
    // states none (a length guessed from the bit rate is none).
    virtual double stated_seconds() const = 0;
    // FFmpeg's own words for the first error it passed by while decoding (a
    // damaged packet is skipped, as players do); empty while there is none.
    virtual const std::string& passed_error() const = 0;
};

// What the module offers: a decoder for a regular file (a failure of kind
// File when it cannot be opened, NotAudio when it holds no audio FFmpeg can
// decode), and the version of FFmpeg's decoders, which a conversion's bytes
// depend on.
class SongDecoding {
public:
    virtual Result<std::unique_ptr<SongDecoder>> open(const std::filesystem::path& file) const = 0;
    virtual unsigned version() const = 0;

protected:
    ~SongDecoding() = default;
};

// The module's one entry point, found by this name.
inline constexpr const char* song_decoding_entry = "trackferry_song_decoding";
using SongDecodingEntry = const SongDecoding* (*)();

}  // namespace audio
