#pragma once
// One MPEG audio frame header (MPEG-1, MPEG-2, MPEG 2.5; Layers I to III),
// parsed from its four bytes. A header that breaks a rule is marked invalid,
// never thrown at.

#include <cstdint>

namespace tags {

struct MpegFrameHeader {
    int Version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 3 = MPEG 2.5
    int Layer = 0;    // 1, 2 or 3
    bool Protection = false;
    int Bitrate = 0;  // kbit/s; 0 for free format
    std::uint32_t Samplerate = 0;
    std::uint8_t ChannelMode = 0;
    std::uint8_t ModeExtension = 0;
    bool Copyright = false;
    bool Original = false;
    std::uint8_t Emphasis = 0;
    int Padding = 0;
    std::uint16_t FrameLength = 0;  // bytes, header included
    bool Valid = false;
};

// Parses the header in bytes[0..3].
MpegFrameHeader parse_mpeg_header(const std::uint8_t* bytes);

// True when the two bytes start a frame (11 set sync bits).
constexpr bool is_mpeg_sync(std::uint8_t b0, std::uint8_t b1) {
    return b0 == 0xFF && b1 >= 0xE0;
}

// Bytes of frame data per sample slot group: the frame's sample count / 8.
constexpr int samples_per_frame_div8(int version, int layer) {
    if (layer == 1) return 48;
    if (layer == 3 && version != 1) return 72;
    return 144;
}

// Offset of a Xing header from the frame start: behind the side information.
constexpr int xing_offset(int version, std::uint8_t channel_mode) {
    const bool mono = channel_mode == 3;
    if (version == 1) return mono ? 21 : 36;
    return mono ? 13 : 21;
}

}  // namespace tags
