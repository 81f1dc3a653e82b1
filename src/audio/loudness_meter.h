#pragma once
// libebur128 wrapped once: one meter state per song, every call that can fail
// checked, its error codes named in the failure.

#include <cstddef>
#include <memory>

#include "audio/audio_result.h"
#include "audio/measurement.h"

namespace audio {

class LoudnessMeter {
public:
    // A meter of the integrated loudness and the sample peak.
    static Result<LoudnessMeter> make(int channels, long rate);
    LoudnessMeter(LoudnessMeter&&) noexcept;
    LoudnessMeter& operator=(LoudnessMeter&&) = delete;
    ~LoudnessMeter();

    // Adds `frames` frames of interleaved samples: 16-bit, or float with full scale at 1.0.
    Result<Done> add(const short* samples, std::size_t frames);
    Result<Done> add(const float* samples, std::size_t frames);

    // What the samples added so far measure; a failure when none of them is loud enough.
    Result<Measurement> measurement() const;

private:
    struct State;  // the library's, which its header declares without a name of its own

    LoudnessMeter(std::unique_ptr<State> state, int channels, long rate);
    Result<Done> added(int code, std::size_t frames);

    std::unique_ptr<State> state_;
    int channels_ = 0;
    long rate_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace audio
