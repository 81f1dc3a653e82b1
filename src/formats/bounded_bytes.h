#pragma once
// The bytes of a file as a summary reader loads them: every size and offset it
// takes from the file may be damaged, so a load that the file (or the part of
// it that holds the load) cannot give whole gives nothing. Loads go through
// the file from its front: what lies before a load is given up, and what is
// not held yet is read with a little of what follows.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/byte_source.h"

namespace formats {

// A header that is not held yet is read with this much of what follows, so
// the small headers at the start of a stream come in one read, while of a
// body the reader passes over (a picture, the audio) no more than this is read.
inline constexpr std::int64_t read_ahead = 4 * 1024;

class BoundedBytes {
public:
    // Reads `ahead` bytes more than a load asks for where the file has them.
    explicit BoundedBytes(platform::ByteSource& bytes, std::int64_t ahead = read_ahead)
        : bytes_(bytes), ahead_(ahead) {}

    std::int64_t size() const { return bytes_.size(); }

    // The `count` bytes at `position` when they lie before `end`, which lies
    // within the file; what is read ahead stops at `end` too.
    std::optional<std::string_view> load(std::int64_t position, std::int64_t count, std::int64_t end) {
        if (position < 0 || count < 0 || end > size() || count > end - position) return std::nullopt;
        bytes_.hold(position, count, std::min(ahead_, end - position));
        return bytes_.view(position, count);
    }
    std::optional<std::string_view> load(std::int64_t position, std::int64_t count) {
        return load(position, count, size());
    }

private:
    platform::ByteSource& bytes_;
    std::int64_t ahead_;
};

}  // namespace formats
