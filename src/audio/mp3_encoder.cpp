#include "audio/mp3_encoder.h"

#include <lame/lame.h>

#include <vector>

namespace audio {

Mp3Encoder::Mp3Encoder(int sample_rate, int channels, const devices::Mp3Quality& quality)
    : lame_(lame_init()), channels_(channels) {
    if (lame_ == nullptr) return;
    lame_set_in_samplerate(lame_, sample_rate);
    lame_set_out_samplerate(lame_, sample_rate);
    lame_set_num_channels(lame_, channels);
    lame_set_mode(lame_, channels == 1 ? MONO : JOINT_STEREO);
    if (quality.variable) {
        lame_set_VBR(lame_, vbr_default);
        lame_set_VBR_quality(lame_, static_cast<float>(quality.level));
    } else {
        lame_set_VBR(lame_, vbr_off);
        lame_set_brate(lame_, quality.kbit_per_s);
    }
    lame_set_bWriteVbrTag(lame_, 1);
    // The tags are ours, written around the frames.
    lame_set_write_id3tag_automatic(lame_, 0);
    if (lame_init_params(lame_) < 0) {
        lame_close(lame_);
        lame_ = nullptr;
    }
}

Mp3Encoder::~Mp3Encoder() {
    if (lame_ != nullptr) lame_close(lame_);
}

bool Mp3Encoder::encode(const float* samples, std::size_t frames, std::string& mp3) {
    // LAME's own bound for the frames a block of samples makes.
    std::vector<unsigned char> out(frames * 5 / 4 + 7200);
    const int n = static_cast<int>(frames);
    const int made = channels_ == 1 ? lame_encode_buffer_ieee_float(lame_, samples, samples, n, out.data(),
                                                                    static_cast<int>(out.size()))
                                    : lame_encode_buffer_interleaved_ieee_float(lame_, samples, n, out.data(),
                                                                                static_cast<int>(out.size()));
    if (made < 0) return false;
    mp3.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(made));
    return true;
}

bool Mp3Encoder::finish(std::string& mp3) {
    std::vector<unsigned char> out(7200);
    const int made = lame_encode_flush(lame_, out.data(), static_cast<int>(out.size()));
    if (made < 0) return false;
    mp3.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(made));
    return true;
}

std::string Mp3Encoder::lame_tag() const {
    std::vector<unsigned char> frame(2880);
    const std::size_t size = lame_get_lametag_frame(lame_, frame.data(), frame.size());
    return {reinterpret_cast<const char*>(frame.data()), size > frame.size() ? 0 : size};
}

}  // namespace audio
