/*
 * Wraps a libebur128 state that measures integrated loudness and sample peak. make creates the
 * state and fails on a format the library refuses. add feeds interleaved 16-bit or float frames
 * and counts them. measurement reads the global loudness, the largest per-channel sample peak, and
 * the length from the counted frames and the rate. State owns the library pointer and frees it
 * when the meter is destroyed, so a moved meter carries it along.
 */
#include "audio/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace audio {
namespace {

// The name ebur128.h gives a code its calls return.
std::string code_text(int code) {
    // Codes not listed come back as their number.
    switch (code) {
        case EBUR128_ERROR_NOMEM:
            return "EBUR128_ERROR_NOMEM";
        case EBUR128_ERROR_INVALID_MODE:
            return "EBUR128_ERROR_INVALID_MODE";
        case EBUR128_ERROR_INVALID_CHANNEL_INDEX:
            return "EBUR128_ERROR_INVALID_CHANNEL_INDEX";
        case EBUR128_ERROR_NO_CHANGE:
            return "EBUR128_ERROR_NO_CHANGE";
    }
    return "error " + std::to_string(code);
}

Failure meter_failure(const char* call, int code) {
    return {Failure::Kind::Library, std::string("libebur128: ") + call + ": " + code_text(code)};
}

}  // namespace

struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
    ~State() {
        // ebur128_destroy takes the pointer's address; a state that was never initialised is
        // skipped.
        if (meter != nullptr) ebur128_destroy(&meter);
    }
};

LoudnessMeter::LoudnessMeter(std::unique_ptr<State> state, int channels, long rate)
    : state_(std::move(state)), channels_(channels), rate_(rate) {}

LoudnessMeter::LoudnessMeter(LoudnessMeter&&) noexcept = default;
LoudnessMeter::~LoudnessMeter() = default;

Result<LoudnessMeter> LoudnessMeter::make(int channels, long rate) {
    // NULL alone tells that ebur128_init failed: a channel count or rate it refuses, or no memory.
    auto state = std::make_unique<State>();
    // Checked first because a negative count or rate would turn into a huge unsigned value in the
    // cast.
    if (channels > 0 && rate > 0)
        state->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                                    EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    if (state->meter == nullptr)
        return Failure{Failure::Kind::Library, "libebur128: ebur128_init refused " +
                                                   std::to_string(channels) + " channels at " +
                                                   std::to_string(rate) + " Hz"};
    return LoudnessMeter(std::move(state), channels, rate);
}

Result<Done> LoudnessMeter::add(const short* samples, std::size_t frames) {
    return added(ebur128_add_frames_short(state_->meter, samples, frames), frames);
}

Result<Done> LoudnessMeter::add(const float* samples, std::size_t frames) {
    return added(ebur128_add_frames_float(state_->meter, samples, frames), frames);
}

Result<Done> LoudnessMeter::added(int code, std::size_t frames) {
    if (code != EBUR128_SUCCESS) return meter_failure("ebur128_add_frames", code);
    // Frames are counted only after the library took them, so the length matches the audio
    // measured.
    frames_ += frames;
    return Done{};
}

Result<Measurement> LoudnessMeter::measurement() const {
    Measurement measured;
    if (const int code = ebur128_loudness_global(state_->meter, &measured.lufs); code != EBUR128_SUCCESS)
        return meter_failure("ebur128_loudness_global", code);
    // Below the absolute gate: minus infinity, no loudness at all.
    if (!std::isfinite(measured.lufs))
        return Failure{Failure::Kind::Library, "no audio loud enough to measure"};
    // The reported peak is the largest over all channels, starting from 0.
    for (int ch = 0; ch < channels_; ++ch) {
        double peak = 0;
        if (const int code = ebur128_sample_peak(state_->meter, static_cast<unsigned>(ch), &peak);
            code != EBUR128_SUCCESS)
            return meter_failure("ebur128_sample_peak", code);
        measured.peak = std::max(measured.peak, peak);
    }
    // Length from the counted frames: 441000 frames at 44100 Hz give 10 seconds.
    measured.seconds = static_cast<double>(frames_) / static_cast<double>(rate_);
    return measured;
}

}  // namespace audio
