#pragma once
// Numbers in the headers of audio files, by the order of their bytes: RIFF,
// Ogg, ASF and the Vorbis comment store the least significant byte first,
// FLAC and MP4 the most significant. Each reads the number that starts at
// `at` in `bytes`, which holds it whole.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formats {
namespace byte_order {

template <std::size_t Count>
constexpr std::uint64_t big_endian(std::string_view bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < Count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

template <std::size_t Count>
constexpr std::uint64_t little_endian(std::string_view bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = Count; i > 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i - 1]);
    return value;
}

}  // namespace byte_order

constexpr std::uint32_t be16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(byte_order::big_endian<2>(bytes, at));
}
constexpr std::uint32_t be24(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(byte_order::big_endian<3>(bytes, at));
}
constexpr std::uint32_t be32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(byte_order::big_endian<4>(bytes, at));
}
constexpr std::uint64_t be64(std::string_view bytes, std::size_t at) {
    return byte_order::big_endian<8>(bytes, at);
}

constexpr std::uint32_t le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(byte_order::little_endian<2>(bytes, at));
}
constexpr std::uint32_t le32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(byte_order::little_endian<4>(bytes, at));
}
constexpr std::uint64_t le64(std::string_view bytes, std::size_t at) {
    return byte_order::little_endian<8>(bytes, at);
}

}  // namespace formats
