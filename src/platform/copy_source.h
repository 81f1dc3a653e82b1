#pragma once
// What one copy is made of, described once and used to write it, to replace
// a file with it and to read it back: `head`, then the bytes [begin, end) of
// `file`, then `tail`, with the modification time the copy gets. A copy of a
// whole file has no head and no tail; a copy made for a device carries new
// tags around the source's audio.

#include <time.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct CopySource {
    std::filesystem::path file;
    std::string head;
    std::int64_t begin = 0;
    // None: to the end of the file as it is when the copy is made.
    std::optional<std::int64_t> end;
    std::string tail;
    // None: the file's own, read when the copy is made.
    std::optional<struct timespec> modified;

    // The copy's size when `file` holds `file_size` bytes.
    std::int64_t size(std::int64_t file_size) const {
        return static_cast<std::int64_t>(head.size()) + (end.value_or(file_size) - begin) +
               static_cast<std::int64_t>(tail.size());
    }
    // A range that no file can hold.
    bool malformed() const { return begin < 0 || (end && *end < begin); }
};

// The whole of `file`, as it is when the copy is made.
inline CopySource whole_file(std::filesystem::path file) {
    CopySource source;
    source.file = std::move(file);
    return source;
}

}  // namespace platform
