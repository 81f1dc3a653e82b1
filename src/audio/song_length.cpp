/*
 * Measures a song's playing time in three ways: by decoding it fully with AudioDecoder, by reading
 * every MP3 frame header, or by decoding every MP3 frame with Mpg123Decoder. same_length() then
 * compares two such counts within length_tolerance_seconds.
 */
#include "audio/song_length.h"

#include <cmath>
#include <cstdint>

#include "audio/audio_decoder.h"
#include "audio/mpg123_decoder.h"

namespace audio {

// With a tolerance of 0.05, 180.00 and 180.04 count as the same length, while 180.00 and 180.06 do
// not.
bool same_length(double seconds, double other_seconds) {
    return std::abs(seconds - other_seconds) <= length_tolerance_seconds;
}

Result<double> decoded_seconds(const std::filesystem::path& song, std::stop_token stop) {
    Result<AudioDecoder> decoder = AudioDecoder::open(song);
    if (!decoder) return decoder.unmade();
    // The samples are thrown away, because only the count the decoder keeps is needed.
    const Result<Done> decoded =
        decoder->decode_to_end(stop, [](std::span<float>) -> Result<Done> { return Done{}; });
    if (!decoded) return decoded.unmade();
    return decoder->decoded_seconds();
}

Result<double> mp3_seconds(const std::filesystem::path& mp3, Mp3Count count, std::stop_token stop) {
    Result<Mpg123Decoder> decoder = Mpg123Decoder::open(mp3.string());
    if (!decoder) return decoder.unmade();
    const WaveFormat format = decoder->format();
    std::int64_t frames = 0;
    // A header scan runs in one call, so `stop` is not asked on this path.
    if (count == Mp3Count::FrameHeaders) {
        const Result<std::int64_t> scanned = decoder->scanned_samples();
        if (!scanned) return scanned.unmade();
        frames = *scanned;
    } else {
        // Each sample is 16 bits per channel, so a stereo block of 4608 bytes holds 1152 frames.
        const std::size_t frame_bytes = 2 * static_cast<std::size_t>(format.channels);
        const Result<Done> decoded =
            decoder->decode_to_end(stop, [&](std::span<const unsigned char> block) -> Result<Done> {
                frames += static_cast<std::int64_t>(block.size() / frame_bytes);
                return Done{};
            });
        if (!decoded) return decoded.unmade();
        // Decoding that reached the end still fails if frames were skipped inside the audio.
        if (const std::optional<Damage> damage = decoder->damage())
            return Failure{Failure::Kind::Library, damage->reason};
    }
    // For example, 441000 frames at 44100 Hz give 10 seconds.
    return static_cast<double>(frames) / static_cast<double>(format.rate);
}

}  // namespace audio
