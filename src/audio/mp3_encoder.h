#pragma once
// LAME, for one song: samples in, MPEG-1 Layer III frames out, and at the end
// the Xing/LAME frame that goes in place of the first frame LAME kept for it,
// so players know the exact length and play the song without gaps. LAME
// wrapped once: every call that can fail checked, its return codes named in
// the failure.

#include <cstddef>
#include <memory>
#include <string>

#include "audio/audio_result.h"
#include "devices/conversion.h"

struct lame_global_struct;

namespace audio {

class Mp3Encoder {
public:
    static Result<Mp3Encoder> make(int sample_rate, int channels, const devices::Mp3Quality& quality);
    Mp3Encoder(Mp3Encoder&&) noexcept = default;
    Mp3Encoder& operator=(Mp3Encoder&&) = delete;
    ~Mp3Encoder();

    // Appends the frames made of `frames` samples per channel (interleaved, in [-1, 1]).
    Result<Done> encode(const float* samples, std::size_t frames, std::string& mp3);
    // Appends the last frames; then lame_tag() is complete.
    Result<Done> finish(std::string& mp3);
    // The Xing/LAME frame, as long as the first frame of the stream.
    Result<std::string> lame_tag() const;

private:
    struct Closer {
        void operator()(lame_global_struct* lame) const;
    };

    explicit Mp3Encoder(int channels);

    std::unique_ptr<lame_global_struct, Closer> lame_;
    int channels_ = 2;
};

}  // namespace audio
