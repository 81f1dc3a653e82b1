/*
 * Measures a song by decoding it to the end and feeding each block into a LoudnessMeter. measure
 * sends a file with an MPEG extension to the libmpg123 decoder, which yields 16-bit samples, and
 * every other file to the FFmpeg decoder, which yields float samples. The damage the decoder
 * reports is attached only to a successful measurement.
 */
#include "audio/measurement.h"

#include "audio/audio_decoder.h"
#include "audio/loudness_meter.h"
#include "audio/mpg123_decoder.h"
#include "formats/format_summary.h"

namespace audio {
namespace {

Result<Measurement> with_damage(Result<Measurement> measured, std::optional<Damage> damage) {
    // A failure passes through as it is; damage is set only on a measurement.
    if (measured) measured->damage = std::move(damage);
    return measured;
}

Result<Measurement> measure_mpeg(const std::filesystem::path& song, std::stop_token stop) {
    Result<Mpg123Decoder> decoder = Mpg123Decoder::open(song.string());
    if (!decoder) return decoder.unmade();
    // Bytes per frame of 16-bit samples: stereo gives 4, so a 4096-byte block holds 1024 frames.
    const std::size_t frame_bytes = 2 * static_cast<std::size_t>(decoder->format().channels);
    Result<LoudnessMeter> meter = LoudnessMeter::make(decoder->format().channels, decoder->format().rate);
    if (!meter) return meter.unmade();
    const Result<Done> decoded = decoder->decode_to_end(stop, [&](std::span<const unsigned char> block) {
        return meter->add(reinterpret_cast<const short*>(block.data()), block.size() / frame_bytes);
    });
    if (!decoded) return decoded.unmade();
    return with_damage(meter->measurement(), decoder->damage());
}

Result<Measurement> measure_other(const std::filesystem::path& song, std::stop_token stop) {
    Result<AudioDecoder> decoder = AudioDecoder::open(song);
    if (!decoder) return decoder.unmade();
    const auto channels = static_cast<std::size_t>(decoder->channels());
    Result<LoudnessMeter> meter = LoudnessMeter::make(decoder->channels(), decoder->sample_rate());
    if (!meter) return meter.unmade();
    const Result<Done> decoded = decoder->decode_to_end(
        stop, [&](std::span<float> block) { return meter->add(block.data(), block.size() / channels); });
    if (!decoded) return decoded.unmade();
    return with_damage(meter->measurement(), decoder->damage());
}

}  // namespace

Result<Measurement> measure(const std::filesystem::path& song, std::stop_token stop) {
    return formats::has_mpeg_extension(song.string()) ? measure_mpeg(song, std::move(stop))
                                                      : measure_other(song, std::move(stop));
}

}  // namespace audio
