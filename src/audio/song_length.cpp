#include "audio/song_length.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/mpg123_decoder.h"

namespace audio {

bool same_length(double seconds, double other_seconds) {
    return std::abs(seconds - other_seconds) <= length_tolerance_seconds;
}

std::optional<double> decoded_seconds(const std::filesystem::path& song) {
    AudioDecoder decoder(song);
    std::vector<float> samples;
    std::int64_t frames = 0;
    while (decoder.read(samples)) frames += static_cast<std::int64_t>(samples.size()) / decoder.channels();
    if (!decoder.error().empty()) return std::nullopt;
    return static_cast<double>(frames) / decoder.sample_rate();
}

std::optional<double> mp3_seconds(const std::filesystem::path& mp3, Mp3Count count) {
    try {
        Mpg123Decoder decoder(mp3.string());
        const WaveFormat format = decoder.format();
        std::int64_t frames = 0;
        if (count == Mp3Count::FrameHeaders) {
            frames = decoder.scanned_samples();
        } else {
            std::vector<unsigned char> block(decoder.block_size());
            while (const std::size_t got = decoder.decode(block))
                frames += static_cast<std::int64_t>(got / (2 * static_cast<std::size_t>(format.channels)));
        }
        return static_cast<double>(frames) / static_cast<double>(format.rate);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace audio
