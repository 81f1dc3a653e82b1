#include "audio/measurement.h"

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/mpg123_decoder.h"
#include "formats/format_summary.h"

namespace audio {
namespace {

struct StateCloser {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateCloser>;

State new_state(int channels, long rate) {
    return State(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                              EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK));
}

std::optional<Measurement> result(ebur128_state* state, int channels, long rate, std::size_t frames,
                                  std::string& error) {
    Measurement measured;
    if (ebur128_loudness_global(state, &measured.lufs) != EBUR128_SUCCESS || !std::isfinite(measured.lufs)) {
        error = "no audio loud enough to measure";
        return std::nullopt;
    }
    for (int ch = 0; ch < channels; ++ch) {
        double peak = 0;
        if (ebur128_sample_peak(state, static_cast<unsigned>(ch), &peak) == EBUR128_SUCCESS)
            measured.peak = std::max(measured.peak, peak);
    }
    measured.seconds = static_cast<double>(frames) / static_cast<double>(rate);
    return measured;
}

std::optional<Measurement> measure_mpeg(const std::filesystem::path& song, std::string& error) {
    try {
        audio::Mpg123Decoder decoder(song.string());
        const int channels = decoder.format().channels;
        const long rate = decoder.format().rate;
        const State state = new_state(channels, rate);
        if (!state) {
            error = "the loudness meter refused the format";
            return std::nullopt;
        }
        std::vector<unsigned char> block(decoder.block_size());
        std::size_t frames = 0;
        while (const std::size_t got = decoder.decode(block)) {
            const std::size_t count = got / (2 * static_cast<std::size_t>(channels));
            ebur128_add_frames_short(state.get(), reinterpret_cast<const short*>(block.data()), count);
            frames += count;
        }
        return result(state.get(), channels, rate, frames, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

std::optional<Measurement> measure_other(const std::filesystem::path& song, std::string& error) {
    audio::AudioDecoder decoder(song);
    const State state =
        decoder.error().empty() ? new_state(decoder.channels(), decoder.sample_rate()) : nullptr;
    if (!state) {
        error = decoder.error().empty() ? "the loudness meter refused the format" : decoder.error();
        return std::nullopt;
    }
    std::vector<float> samples;
    std::size_t frames = 0;
    while (decoder.read(samples)) {
        const std::size_t count = samples.size() / static_cast<std::size_t>(decoder.channels());
        ebur128_add_frames_float(state.get(), samples.data(), count);
        frames += count;
    }
    if (!decoder.error().empty()) {
        error = decoder.error();
        return std::nullopt;
    }
    return result(state.get(), decoder.channels(), decoder.sample_rate(), frames, error);
}

}  // namespace

std::optional<Measurement> measure(const std::filesystem::path& song, std::string& error) {
    return formats::has_mpeg_extension(song.string()) ? measure_mpeg(song, error) : measure_other(song, error);
}

}  // namespace audio
