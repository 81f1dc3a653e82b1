#pragma once
// Numbers stored least significant byte first, as RIFF and Ogg store them.

#include <cstdint>

namespace tags {

inline std::uint32_t read_le32(const std::uint8_t* b) {
    return b[0] | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

inline std::uint64_t read_le64(const std::uint8_t* b) {
    return read_le32(b) | (std::uint64_t{read_le32(b + 4)} << 32);
}

}  // namespace tags
