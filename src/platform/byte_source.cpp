#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

std::int64_t stream_size(std::istream& stream) {
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::int64_t size = stream.tellg();
    if (size < 0) throw std::ios_base::failure("the stream has no size");
    return size;
}

}  // namespace

void ByteSource::load(std::int64_t position, std::int64_t count) {
    if (holds(position, count)) return;
    // What the reader still needs of the buffer stays and the new bytes are
    // read behind it; when nothing it holds is of use, the buffer starts anew.
    const std::int64_t keep_from = std::max(start_, released_);
    if (position < keep_from || keep_from > end_) {
        start_ = end_ = position;
    } else if (keep_from > start_) {
        std::memmove(buffer_.get(), at(keep_from), static_cast<std::size_t>(end_ - keep_from));
        start_ = keep_from;
    }
    const std::int64_t new_end = position + count;
    if (new_end - start_ > capacity_) {
        // Not value-initialised: every byte is read before it is looked at.
        auto larger =
            std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(new_end - start_));
        if (end_ > start_) std::memcpy(larger.get(), buffer_.get(), static_cast<std::size_t>(end_ - start_));
        buffer_ = std::move(larger);
        capacity_ = new_end - start_;
    }
    const std::int64_t wanted = new_end - end_;
    const std::int64_t got = read_at(end_, buffer_.get() + (end_ - start_), wanted);
    if (got != wanted) throw std::ios_base::failure("the file ended before its size");
    end_ = new_end;
}

std::int64_t FileBytes::read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) {
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = file_.read_at(into + done, static_cast<std::size_t>(count - done), position + done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

StreamBytes::StreamBytes(std::istream& stream) : ByteSource(stream_size(stream)), stream_(stream) {}

std::int64_t StreamBytes::read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) {
    stream_.clear();
    stream_.seekg(position);
    stream_.read(reinterpret_cast<char*>(into), count);
    return stream_.gcount();
}

}  // namespace platform
