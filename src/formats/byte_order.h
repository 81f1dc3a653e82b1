#pragma once
// Numbers in the headers of audio files, by the order of their bytes: RIFF,
// Ogg, ASF and the Vorbis comment store the least significant byte first,
// FLAC and MP4 the most significant. Each reads the number that starts at
// `at` in `bytes`, which holds it whole.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace formats {
namespace byte_order {

// Spelled out byte by byte rather than as a loop, which the compiler keeps as
// a loop: the readers take a number at every header they pass.
template <typename Number, std::size_t... I>
constexpr Number big_endian(std::string_view bytes, std::size_t at, std::index_sequence<I...>) {
    return (... | (Number{static_cast<unsigned char>(bytes[at + I])} << (8 * (sizeof...(I) - 1 - I))));
}

template <typename Number, std::size_t... I>
constexpr Number little_endian(std::string_view bytes, std::size_t at, std::index_sequence<I...>) {
    return (... | (Number{static_cast<unsigned char>(bytes[at + I])} << (8 * I)));
}

}  // namespace byte_order

constexpr std::uint32_t be16(std::string_view bytes, std::size_t at) {
    return byte_order::big_endian<std::uint32_t>(bytes, at, std::make_index_sequence<2>());
}
constexpr std::uint32_t be24(std::string_view bytes, std::size_t at) {
    return byte_order::big_endian<std::uint32_t>(bytes, at, std::make_index_sequence<3>());
}
constexpr std::uint32_t be32(std::string_view bytes, std::size_t at) {
    return byte_order::big_endian<std::uint32_t>(bytes, at, std::make_index_sequence<4>());
}
constexpr std::uint64_t be64(std::string_view bytes, std::size_t at) {
    return byte_order::big_endian<std::uint64_t>(bytes, at, std::make_index_sequence<8>());
}

constexpr std::uint32_t le16(std::string_view bytes, std::size_t at) {
    return byte_order::little_endian<std::uint32_t>(bytes, at, std::make_index_sequence<2>());
}
constexpr std::uint32_t le32(std::string_view bytes, std::size_t at) {
    return byte_order::little_endian<std::uint32_t>(bytes, at, std::make_index_sequence<4>());
}
constexpr std::uint64_t le64(std::string_view bytes, std::size_t at) {
    return byte_order::little_endian<std::uint64_t>(bytes, at, std::make_index_sequence<8>());
}

}  // namespace formats
