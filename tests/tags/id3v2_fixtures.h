#pragma once
// ID3v2 frames and tags built byte by byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace id3v2_fixtures {

inline std::string be32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string syncsafe(std::uint32_t value) {
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

inline std::string frame2(std::string_view id, std::string_view body) {
    const auto size = static_cast<std::uint32_t>(body.size());
    return std::string(id) + be32(size).substr(1) + std::string(body);
}

inline std::string frame3(std::string_view id, std::string_view body, std::uint8_t status = 0,
                          std::uint8_t format = 0) {
    return std::string(id) + be32(static_cast<std::uint32_t>(body.size())) + static_cast<char>(status) +
           static_cast<char>(format) + std::string(body);
}

inline std::string frame4(std::string_view id, std::string_view body, std::uint8_t status = 0,
                          std::uint8_t format = 0) {
    return std::string(id) + syncsafe(static_cast<std::uint32_t>(body.size())) + static_cast<char>(status) +
           static_cast<char>(format) + std::string(body);
}

// A text frame body in encoding 0.
inline std::string latin1(std::string_view text) {
    return '\0' + std::string(text);
}

// A tag header and `content`, followed by `padding` zero bytes.
inline std::string id3_tag(std::uint8_t version, std::string_view content, std::size_t padding = 0,
                           std::uint8_t flags = 0) {
    return std::string("ID3") + static_cast<char>(version) + '\0' + static_cast<char>(flags) +
           syncsafe(static_cast<std::uint32_t>(content.size() + padding)) + std::string(content) +
           std::string(padding, '\0');
}

// Stand-in audio: bytes that differ from position to position, so a shifted or
// cut copy shows.
inline std::string audio(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

}  // namespace id3v2_fixtures
