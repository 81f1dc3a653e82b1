#include "audio/mpg123_decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/regular_file.h"

namespace audio {

// The file, read through a buffer of ours: libmpg123 asks for a frame header
// and then for its frame, thousands of small reads for one song, each a
// system call when it reads the descriptor itself.
struct Mpg123Decoder::Input {
    static constexpr std::size_t buffer_size = 64 * 1024;

    int descriptor = -1;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(buffer_size);
    std::size_t next = 0;    // the first byte in buffer not handed out yet
    std::size_t filled = 0;  // bytes in buffer
    off_t end = 0;           // the file offset just past them

    ~Input() {
        if (descriptor >= 0) ::close(descriptor);
    }

    static mpg123_ssize_t read(void* handle, void* out, std::size_t size) {
        Input& input = *static_cast<Input*>(handle);
        if (input.next == input.filled) {
            ssize_t got = 0;
            do {
                got = ::read(input.descriptor, input.buffer.data(), input.buffer.size());
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return got;
            input.next = 0;
            input.filled = static_cast<std::size_t>(got);
            input.end += got;
        }
        const std::size_t count = std::min(size, input.filled - input.next);
        std::memcpy(out, input.buffer.data() + input.next, count);
        input.next += count;
        return static_cast<mpg123_ssize_t>(count);
    }

    static off_t seek(void* handle, off_t offset, int whence) {
        Input& input = *static_cast<Input*>(handle);
        const off_t start = input.end - static_cast<off_t>(input.filled);
        const off_t at = start + static_cast<off_t>(input.next);
        const off_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? at + offset : -1;
        // Most seeks go back or ahead within what the buffer holds.
        if (target >= start && target <= input.end) {
            input.next = static_cast<std::size_t>(target - start);
            return target;
        }
        const off_t sought = target >= 0 ? ::lseek(input.descriptor, target, SEEK_SET)
                                         : ::lseek(input.descriptor, offset, whence);
        if (sought < 0) return sought;
        input.next = input.filled = 0;
        input.end = sought;
        return sought;
    }
};

void Mpg123Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_close(handle);  // nothing to do about a failure on the way out
    mpg123_delete(handle);
}

Result<Mpg123Decoder> Mpg123Decoder::open(const std::string& path) {
    // A pipe or device under a song's name is refused, never waited on; not
    // blocking also covers one that takes the name after the check.
    if (const std::error_code error = platform::regular_file_check(path))
        return Failure{Failure::Kind::File, error.message()};
    Mpg123Decoder decoder;
    decoder.input_ = std::make_unique<Input>();
    decoder.input_->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (decoder.input_->descriptor < 0) return Failure{Failure::Kind::File, std::strerror(errno)};

    int error = MPG123_OK;
    decoder.handle_.reset(mpg123_new(nullptr, &error));
    if (!decoder.handle_)
        return Failure{Failure::Kind::Library, std::string("mpg123: ") + mpg123_plain_strerror(error)};
    mpg123_handle_struct* const handle = decoder.handle_.get();
    // Notes about junk in the file would go to the console; the caller reports failures.
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0) != MPG123_OK)
        return decoder.failure("quiet");
    // Always 16-bit samples, in the file's own rate and channel count.
    if (mpg123_format_none(handle) != MPG123_OK) return decoder.failure("formats");
    const long* rates = nullptr;
    std::size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (std::size_t i = 0; i < rate_count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return decoder.failure("formats");
    }

    if (mpg123_replace_reader_handle(handle, Input::read, Input::seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, decoder.input_.get()) != MPG123_OK)
        return decoder.failure("opening");
    int channels = 0;
    int encoding = 0;
    const int got = mpg123_getformat(handle, &decoder.format_.rate, &channels, &encoding);
    if (got == MPG123_DONE) return Failure{Failure::Kind::NotAudio, "mpg123: no MPEG audio frame found"};
    if (got == MPG123_ERR && mpg123_errcode(handle) == MPG123_RESYNC_FAIL) {
        Failure none = decoder.failure("finding a frame");
        none.kind = Failure::Kind::NotAudio;
        return none;
    }
    if (got != MPG123_OK) return decoder.failure("reading the first frame");
    decoder.format_.channels = channels;

    mpg123_frameinfo info{};
    if (mpg123_info(handle, &info) != MPG123_OK) return decoder.failure("reading the first frame");
    decoder.bitrate_ = info.bitrate * 1000;
    // Negative when the first frame tells no length: the estimate is then unknown (0).
    const auto samples = mpg123_length(handle);
    if (samples > 0) decoder.estimated_samples_ = samples;
    return decoder;
}

Mpg123Decoder::Mpg123Decoder(Mpg123Decoder&&) noexcept = default;
Mpg123Decoder::~Mpg123Decoder() = default;

Failure Mpg123Decoder::failure(const char* what) const {
    return {Failure::Kind::Library, std::string("mpg123: ") + what + ": " + mpg123_strerror(handle_.get())};
}

Result<std::int64_t> Mpg123Decoder::scanned_samples() {
    if (mpg123_scan(handle_.get()) != MPG123_OK) return failure("scanning");
    const off_t samples = mpg123_length(handle_.get());
    if (samples < 0) return failure("scanning");
    return std::int64_t{samples};
}

std::optional<Damage> Mpg123Decoder::damage() const {
    const auto rate = static_cast<double>(format_.rate);
    return damage_of(damage_, static_cast<double>(decoded_samples_) / rate,
                     static_cast<double>(estimated_samples_) / rate);
}

Result<Done> Mpg123Decoder::pass_lost_track() {
    if (damage_.empty() && lost_track_.empty()) lost_track_ = failure("decoding").text;
    // From here on the next frame is sought as far as it takes: the error is known.
    if (mpg123_param(handle_.get(), MPG123_REMOVE_FLAGS, MPG123_NO_RESYNC, 0.0) != MPG123_OK ||
        mpg123_param(handle_.get(), MPG123_RESYNC_LIMIT, -1, 0.0) != MPG123_OK)
        return failure("resync");
    return Done{};
}

Result<Done> Mpg123Decoder::decode_to_end(std::stop_token stop, const TakeBlock& take) {
    // A lost track is told first, then passed by (resyncing would pass it by in silence).
    if (mpg123_param(handle_.get(), MPG123_ADD_FLAGS, MPG123_NO_RESYNC, 0.0) != MPG123_OK)
        return failure("resync");
    // One decoded frame at most: the natural block.
    std::vector<unsigned char> block(mpg123_outblock(handle_.get()));
    const std::size_t frame_bytes = 2 * static_cast<std::size_t>(format_.channels);
    for (;;) {
        if (stop.stop_requested()) return Stopped{};
        const Result<std::size_t> got = decode(block);
        if (!got) return got.unmade();
        if (*got == 0) return Done{};
        decoded_samples_ += static_cast<std::int64_t>(*got / frame_bytes);
        if (Result<Done> taken = take({block.data(), *got}); !taken) return taken.unmade();
    }
}

Result<std::size_t> Mpg123Decoder::decode(std::span<unsigned char> buffer) {
    if (ended_) return std::size_t{0};
    std::size_t filled = 0;
    for (;;) {
        std::size_t done = 0;
        const bool after_lost_track = !lost_track_.empty();
        const int result = mpg123_read(handle_.get(), buffer.data() + filled, buffer.size() - filled, &done);
        filled += done;
        // Audio after a lost track: it lay inside the song.
        if (after_lost_track && done > 0) {
            damage_ = lost_track_;
            lost_track_.clear();
        }
        if (result == MPG123_DONE) {
            ended_ = true;
            return filled;
        }
        if (result == MPG123_NEW_FORMAT) {
            // The first frame fixed the output; a file that changes its rate or
            // channel count later cannot go on in it.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK)
                return failure("decoding");
            if (WaveFormat{rate, channels} != format_)
                return Failure{Failure::Kind::Library, "The sound format changes inside the file"};
        } else if (result == MPG123_ERR && mpg123_errcode(handle_.get()) == MPG123_OUT_OF_SYNC) {
            if (Result<Done> passed = pass_lost_track(); !passed) return passed.unmade();
        } else if (result != MPG123_OK) {
            return failure("decoding");
        }
        if (filled > 0 || buffer.size() == filled) return filled;
    }
}

}  // namespace audio
