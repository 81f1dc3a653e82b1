#pragma once
// libmpg123 wrapped once: one decoder handle per object, every failure turned
// into an error carrying the library's own message.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

struct mpg123_handle_struct;

namespace audio {

// The file holds nothing the decoder can play.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file itself cannot be opened.
struct FileOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 16-bit signed PCM in the machine's byte order.
struct WaveFormat {
    long rate = 0;
    int channels = 0;
    bool operator==(const WaveFormat&) const = default;
};

class Mpg123Decoder {
public:
    // Opens the file and reads up to its first frame. Throws FileOpenError
    // when the file cannot be opened, DecodeError when no frame is found.
    explicit Mpg123Decoder(const std::string& path);
    ~Mpg123Decoder();
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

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
    // Throws DecodeError when the file cannot be scanned.
    std::int64_t scanned_samples();
    // Bytes one decoded frame takes at most: the natural block to decode into.
    std::size_t block_size() const;

    // Decodes into `buffer`; returns the bytes filled, 0 at the end of the
    // file. Throws DecodeError when decoding fails.
    std::size_t decode(std::span<unsigned char> buffer);

private:
    [[noreturn]] void fail(const std::string& what) const;

    struct Input;
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };

    std::unique_ptr<Input> input_;  // outlives the handle, which reads from it
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle_;
    WaveFormat format_;
    std::int32_t bitrate_ = 0;
    std::int64_t estimated_samples_ = 0;
    bool ended_ = false;
};

}  // namespace audio
