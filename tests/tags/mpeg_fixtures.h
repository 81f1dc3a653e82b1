#pragma once
// MPEG audio frames built byte by byte: a header and a zero-filled body.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mpeg_fixtures {

// Second header byte: sync bits, version, layer, no CRC.
constexpr std::uint8_t mpeg1_layer1 = 0xFF;
constexpr std::uint8_t mpeg1_layer2 = 0xFD;
constexpr std::uint8_t mpeg1_layer3 = 0xFB;
constexpr std::uint8_t mpeg2_layer3 = 0xF3;
constexpr std::uint8_t mpeg25_layer3 = 0xE3;

// Third header byte from bitrate index, sample-rate index and padding bit.
constexpr std::uint8_t rate_byte(int bitrate_index, int rate_index = 0, int padding = 0) {
    return static_cast<std::uint8_t>(bitrate_index << 4 | rate_index << 2 | padding << 1);
}

// Fourth header byte from the channel mode (3 = mono).
constexpr std::uint8_t mode_byte(int channel_mode) {
    return static_cast<std::uint8_t>(channel_mode << 6);
}

inline std::string header(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return {'\xFF', static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3)};
}

inline std::string frame(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::size_t length) {
    std::string bytes = header(b1, b2, b3);
    bytes.resize(length, '\0');
    return bytes;
}

// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, stereo: 417 bytes a frame.
constexpr std::size_t cbr_frame_length = 417;
inline std::string cbr_frames(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += frame(mpeg1_layer3, rate_byte(9), mode_byte(0), cbr_frame_length);
    return bytes;
}

// A 417-byte frame of the same format whose Xing header carries `frames`
// (or no frame count when `frames` is negative).
inline std::string xing_frame(long long frames) {
    std::string bytes = frame(mpeg1_layer3, rate_byte(9), mode_byte(0), cbr_frame_length);
    bytes.replace(36, 4, "Xing");
    if (frames >= 0) {
        bytes[36 + 7] = 1;
        for (int i = 0; i < 4; ++i) bytes[36 + 8 + i] = static_cast<char>(frames >> (24 - 8 * i));
    }
    return bytes;
}

}  // namespace mpeg_fixtures
