#pragma once
// Bytes of a file by their position, for readers that go through it from the
// front: one buffer holds a stretch of the file, a range it lacks is added by
// one read behind what it holds, and the bytes the reader has left behind make
// room. So no byte is read twice, and a reader that asks for what it needs in
// few large ranges reads the file with as few system calls.

#include <algorithm>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>

#include "platform/regular_file.h"

namespace platform {

class ByteSource {
public:
    explicit ByteSource(std::int64_t size) : size_(size) {}
    virtual ~ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    std::int64_t size() const { return size_; }

    bool holds(std::int64_t position, std::int64_t count) const {
        return position >= start_ && position + count <= end_;
    }
    // Makes the buffer hold the `count` bytes at `position` (inside the size).
    // Throws std::ios_base::failure when the file delivers fewer bytes than
    // its size promised.
    void load(std::int64_t position, std::int64_t count);
    // A byte the buffer holds, and those behind it.
    const std::uint8_t* at(std::int64_t position) const { return buffer_.get() + (position - start_); }
    std::string_view view(std::int64_t position, std::int64_t count) const {
        return {reinterpret_cast<const char*>(at(position)), static_cast<std::size_t>(count)};
    }
    // The reader needs no byte before `position` any more.
    void release_before(std::int64_t position) { released_ = position; }
    // Makes the buffer hold the `count` bytes at `position` (inside the size)
    // for a reader that goes on from there: what it has to read it reads with
    // up to `ahead` bytes more, and what lies before `position` makes room.
    void hold(std::int64_t position, std::int64_t count, std::int64_t ahead) {
        if (holds(position, count)) return;
        release_before(position);
        load(position, std::max(count, std::min(ahead, size() - position)));
    }

protected:
    // Up to `count` bytes at `position`; fewer only at the end of the file or
    // when reading fails.
    virtual std::int64_t read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) = 0;

private:
    std::int64_t size_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::int64_t capacity_ = 0;
    std::int64_t start_ = 0;  // the file position of buffer_[0]
    std::int64_t end_ = 0;
    std::int64_t released_ = 0;
};

// An open file, read with positional reads (no seeks).
class FileBytes final : public ByteSource {
public:
    explicit FileBytes(const RegularFile& file) : ByteSource(file.size()), file_(file) {}

private:
    std::int64_t read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) override;

    const RegularFile& file_;
};

// A seekable stream from its start to its end. Throws std::ios_base::failure
// when the stream tells no size.
class StreamBytes final : public ByteSource {
public:
    explicit StreamBytes(std::istream& stream);

private:
    std::int64_t read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) override;

    std::istream& stream_;
};

}  // namespace platform
