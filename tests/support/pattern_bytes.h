#pragma once
// File contents that differ along the file, so a chunk copied or compared at
// the wrong place, twice or not at all shows.

#include <cstddef>
#include <string>

namespace testing_support {

inline std::string pattern_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    return bytes;
}

}  // namespace testing_support
