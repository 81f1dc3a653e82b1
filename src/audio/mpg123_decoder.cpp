#include "audio/mpg123_decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/regular_file.h"

namespace audio {

Mpg123Decoder::FileCloser::~FileCloser() {
    if (descriptor >= 0) ::close(descriptor);
}

void Mpg123Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
}

Mpg123Decoder::Mpg123Decoder(const std::string& path) {
    // A pipe or device under a song's name is refused, never waited on; not
    // blocking also covers one that takes the name after the check.
    if (const std::error_code error = platform::regular_file_check(path))
        throw FileOpenError("Cannot open file " + path + ": " + error.message());
    file_.descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file_.descriptor < 0) throw FileOpenError("Cannot open file " + path + ": " + std::strerror(errno));

    int error = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &error));
    if (!handle_) throw DecodeError(std::string("mpg123: ") + mpg123_plain_strerror(error));
    // Notes about junk in the file would go to the console; the caller reports failures.
    mpg123_param(handle_.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Always 16-bit samples, in the file's own rate and channel count.
    mpg123_format_none(handle_.get());
    const long* rates = nullptr;
    std::size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (std::size_t i = 0; i < rate_count; ++i)
        mpg123_format(handle_.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open_fd(handle_.get(), file_.descriptor) != MPG123_OK) fail("cannot read " + path);
    int channels = 0;
    int encoding = 0;
    const int got = mpg123_getformat(handle_.get(), &format_.rate, &channels, &encoding);
    if (got == MPG123_DONE || (got == MPG123_ERR && mpg123_errcode(handle_.get()) == MPG123_RESYNC_FAIL))
        throw DecodeError("No MPEG audio frame found in " + path);
    if (got != MPG123_OK) fail(path);
    format_.channels = channels;

    mpg123_frameinfo info{};
    if (mpg123_info(handle_.get(), &info) == MPG123_OK) bitrate_ = info.bitrate * 1000;
    const auto samples = mpg123_length(handle_.get());
    if (samples > 0) estimated_samples_ = samples;
}

void Mpg123Decoder::fail(const std::string& what) const {
    throw DecodeError("mpg123: " + what + ": " + mpg123_strerror(handle_.get()));
}

std::size_t Mpg123Decoder::block_size() const {
    return mpg123_outblock(handle_.get());
}

std::size_t Mpg123Decoder::decode(std::span<unsigned char> buffer) {
    if (ended_) return 0;
    std::size_t filled = 0;
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_.get(), buffer.data() + filled, buffer.size() - filled, &done);
        filled += done;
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
            mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
            if (WaveFormat{rate, channels} != format_)
                throw DecodeError("The sound format changes inside the file");
        } else if (result != MPG123_OK) {
            fail("decoding");
        }
        if (filled > 0 || buffer.size() == filled) return filled;
    }
}

}  // namespace audio
