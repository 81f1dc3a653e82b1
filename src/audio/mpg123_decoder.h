#pragma once
// libmpg123 wrapped once: one decoder handle per object, every call that can
// fail checked, every failure a result carrying the library's own message.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "audio/audio_result.h"
#include "audio/damage.h"

struct mpg123_handle_struct;

namespace audio {

// 16-bit signed PCM in the machine's byte order.
struct WaveFormat {
    long rate = 0;
    int channels = 0;
    bool operator==(const WaveFormat&) const = default;
};

class Mpg123Decoder {
public:
    // Opens the file and reads up to its first frame: a failure of kind File
    // when the file cannot be opened, NotAudio when no frame is found.
    static Result<Mpg123Decoder> open(const std::string& path);
    Mpg123Decoder(Mpg123Decoder&&) noexcept;
    Mpg123Decoder& operator=(Mpg123Decoder&&) = delete;
    ~Mpg123Decoder();

    // Channels and rate of the first frame.
    WaveFormat format() const { return format_; }
    // The first frame's bit rate in bits per second.
    std::int32_t bitrate() const { return bitrate_; }
    // Playing time in samples per channel, estimated from the first frame
    // (or the encoder's own count when the file carries one).
    std::int64_t estimated_samples() const { return estimated_samples_; }
    // The playing time in samples per channel as the frames the file holds
    // give it: every frame header is read (nothing is decoded), and the
    // encoder's delay and padding are taken off where its own frame gives
    // them. A cut file counts what is left, whatever its Xing frame claims.
    Result<std::int64_t> scanned_samples();

    // Decodes the rest of the file a block at a time and hands each block to
    // `take` (16-bit samples, as bytes). Ends at the end of the file, with the
    // first failure of the decoder or of `take`, or stopped when `stop` asks
    // before a block. Where the frames lose their track (junk or garbled
    // bytes inside the audio) the decoder finds the next frame, as players
    // do, and damage() tells it; junk after the last frame is no damage.
    using TakeBlock = std::function<Result<Done>(std::span<const unsigned char> block)>;
    Result<Done> decode_to_end(std::stop_token stop, const TakeBlock& take);

    // What was passed by so far; nothing while the frames decode whole. Its
    // length is the estimated one.
    std::optional<Damage> damage() const;

private:
    struct Input;
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };

    Mpg123Decoder() = default;
    // Decodes into `buffer`: the bytes filled, 0 at the end of the file.
    Result<std::size_t> decode(std::span<unsigned char> buffer);
    // The library's message for what the handle last failed at.
    Failure failure(const char* what) const;
    // Notes that the frames lost their track and lets the decoder find the next one.
    Result<Done> pass_lost_track();

    std::unique_ptr<Input> input_;  // outlives the handle, which reads from it
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle_;
    WaveFormat format_;
    std::int32_t bitrate_ = 0;
    std::int64_t estimated_samples_ = 0;
    std::int64_t decoded_samples_ = 0;  // per channel
    std::string lost_track_;            // the library's words, until audio follows: then it is damage
    std::string damage_;
    bool ended_ = false;
};

}  // namespace audio
