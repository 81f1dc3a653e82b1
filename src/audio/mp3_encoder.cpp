/*
 * Wraps one LAME encoder handle for a single song. make() creates the handle, applies every
 * setting in a fixed order and checks each return code. encode() is called once per block of
 * samples, and finish() is called once after the last block; both append MP3 bytes to the caller's
 * string. lame_tag() then returns the Xing/LAME frame built from everything encoded. The handle
 * and the channel count are the only state, and every failure is a Library failure whose text
 * begins with "LAME: ".
 */
#include "audio/mp3_encoder.h"

#include <lame/lame.h>

#include <utility>
#include <vector>

namespace audio {
namespace {

// The name lame.h gives a code that lame_init_params and the lame_set_ calls return.
std::string settings_code_text(int code) {
    // Codes without a name here fall through to a plain number: a code of 5 gives "error 5".
    switch (code) {
        case LAME_GENERICERROR:
            return "LAME_GENERICERROR";
        case LAME_NOMEM:
            return "LAME_NOMEM";
        case LAME_BADBITRATE:
            return "LAME_BADBITRATE";
        case LAME_BADSAMPFREQ:
            return "LAME_BADSAMPFREQ";
        case LAME_INTERNALERROR:
            return "LAME_INTERNALERROR";
    }
    return "error " + std::to_string(code);
}

// What lame.h says a negative return of lame_encode_buffer* or lame_encode_flush means.
std::string encoding_code_text(int code) {
    switch (code) {
        case -1:
            return "-1, the output buffer was too small";
        case -2:
            return "-2, a malloc() problem";
        case -3:
            return "-3, lame_init_params() was not called";
        case -4:
            return "-4, psycho acoustic problems";
    }
    return "error " + std::to_string(code);
}

// Every LAME failure is of kind Library, so callers can tell it from file or format failures.
Failure lame_failure(const std::string& what) {
    return {Failure::Kind::Library, "LAME: " + what};
}

// Appends what LAME made: `made` bytes of `out`, or LAME's failure.
Result<Done> take(const char* call, int made, const std::vector<unsigned char>& out, std::string& mp3) {
    // A negative count is an error code, while 0 is a valid result that appends nothing.
    if (made < 0) return lame_failure(std::string(call) + ": " + encoding_code_text(made));
    // Only the first `made` bytes of `out` hold frames; the rest of the buffer is unused space.
    mp3.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(made));
    return Done{};
}

}  // namespace

void Mp3Encoder::Closer::operator()(lame_global_struct* lame) const {
    lame_close(lame);
}

// lame_init can return null, so make() checks the handle before using it.
Mp3Encoder::Mp3Encoder(int channels) : lame_(lame_init()), channels_(channels) {}

Mp3Encoder::~Mp3Encoder() = default;

Result<Mp3Encoder> Mp3Encoder::make(int sample_rate, int channels, const devices::Mp3Quality& quality) {
    // The encoder is built first so that its unique_ptr closes the handle on every early failure
    // return below.
    Mp3Encoder encoder(channels);
    lame_global_struct* const lame = encoder.lame_.get();
    if (lame == nullptr) return lame_failure("lame_init: no encoder could be made");
    // The tags are ours, written around the frames.
    lame_set_write_id3tag_automatic(lame, 0);
    // In this order: LAME takes each setting as it comes.
    const std::pair<const char*, int> settings[] = {
        {"lame_set_in_samplerate", lame_set_in_samplerate(lame, sample_rate)},
        {"lame_set_out_samplerate", lame_set_out_samplerate(lame, sample_rate)},
        {"lame_set_num_channels", lame_set_num_channels(lame, channels)},
        {"lame_set_mode", lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO)},
        {"lame_set_VBR", lame_set_VBR(lame, quality.variable ? vbr_default : vbr_off)},
        quality.variable
            ? std::pair("lame_set_VBR_quality", lame_set_VBR_quality(lame, static_cast<float>(quality.level)))
            : std::pair("lame_set_brate", lame_set_brate(lame, quality.kbit_per_s)),
        {"lame_set_bWriteVbrTag", lame_set_bWriteVbrTag(lame, 1)},
        {"lame_init_params", lame_init_params(lame)},
    };
    // The braced array runs every call in order, including lame_init_params, even after an earlier
    // one failed; this loop then reports the first call in that order whose code is not LAME_OKAY.
    for (const auto& [call, code] : settings) {
        if (code != LAME_OKAY) return lame_failure(std::string(call) + ": " + settings_code_text(code));
    }
    // The encoder is moved into the Result, and Closer stays with the handle.
    return encoder;
}

Result<Done> Mp3Encoder::encode(const float* samples, std::size_t frames, std::string& mp3) {
    // LAME's own bound for the frames a block of samples makes.
    std::vector<unsigned char> out(frames * 5 / 4 + 7200);
    const int n = static_cast<int>(frames);
    const int size = static_cast<int>(out.size());
    // Mono samples are not interleaved, so the one buffer is passed as both the left and the right
    // input.
    if (channels_ == 1)
        return take("lame_encode_buffer_ieee_float",
                    lame_encode_buffer_ieee_float(lame_.get(), samples, samples, n, out.data(), size), out,
                    mp3);
    // For two channels, LAME reads 2 * frames floats from the interleaved buffer.
    return take("lame_encode_buffer_interleaved_ieee_float",
                lame_encode_buffer_interleaved_ieee_float(lame_.get(), samples, n, out.data(), size), out,
                mp3);
}

// This must run once, after the last encode(), because the frames LAME still holds come out only
// here.
Result<Done> Mp3Encoder::finish(std::string& mp3) {
    std::vector<unsigned char> out(7200);
    return take("lame_encode_flush", lame_encode_flush(lame_.get(), out.data(), static_cast<int>(out.size())),
                out, mp3);
}

Result<std::string> Mp3Encoder::lame_tag() const {
    std::vector<unsigned char> frame(2880);
    // The result counts bytes; it is checked against the buffer before any bytes are used.
    const std::size_t size = lame_get_lametag_frame(lame_.get(), frame.data(), frame.size());
    // 0: LAME made none; more than the buffer: the size it would need.
    if (size == 0 || size > frame.size())
        return lame_failure("lame_get_lametag_frame: " + std::to_string(size) + " bytes for a buffer of " +
                            std::to_string(frame.size()));
    // Only the `size` bytes LAME wrote are copied into the tag.
    return std::string(reinterpret_cast<const char*>(frame.data()), size);
}

}  // namespace audio
