#pragma once
// LAME, for one song: samples in, MPEG-1 Layer III frames out, and at the end
// the Xing/LAME frame that goes in place of the first frame LAME kept for it,
// so players know the exact length and play the song without gaps.

#include <string>

#include "devices/conversion.h"

struct lame_global_struct;

namespace audio {

class Mp3Encoder {
public:
    Mp3Encoder(int sample_rate, int channels, const devices::Mp3Quality& quality);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    bool ok() const { return lame_ != nullptr; }
    // Appends the frames made of `frames` samples per channel (interleaved, in [-1, 1]).
    bool encode(const float* samples, std::size_t frames, std::string& mp3);
    // Appends the last frames; then lame_tag() is complete.
    bool finish(std::string& mp3);
    // The Xing/LAME frame, as long as the first frame of the stream.
    std::string lame_tag() const;

private:
    lame_global_struct* lame_ = nullptr;
    int channels_ = 2;
};

}  // namespace audio
