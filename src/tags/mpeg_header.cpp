/*
 * Decodes the four bytes of an MPEG audio frame header into MpegFrameHeader. parse_mpeg_header
 * reads the fields bit by bit and looks up the bitrate in a table chosen by version and layer. It
 * finds the sample rate by version, then computes the frame length. A reserved value or a
 * disallowed Layer II pair returns the header early, with Valid still false.
 */
#include "tags/mpeg_header.h"

#include <array>

namespace tags {
namespace {

// Bitrates in kbit/s by bitrate index 0..14; index 0 is free format.
using BitrateRow = std::array<int, 15>;
constexpr BitrateRow mpeg1_layer1{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr BitrateRow mpeg1_layer2{0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr BitrateRow mpeg1_layer3{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr BitrateRow mpeg2_layer1{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr BitrateRow mpeg2_layer23{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// Sample rates in Hz by version (1..3) and sample-rate index 0..2.
constexpr std::array<std::array<std::uint32_t, 3>, 3> sample_rates{{
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
}};

// MPEG-2 and 2.5 share rows; outside MPEG-1, Layers II and III share one row.
constexpr const BitrateRow& bitrate_row(int version, int layer) {
    if (version == 1) return layer == 1 ? mpeg1_layer1 : layer == 2 ? mpeg1_layer2 : mpeg1_layer3;
    return layer == 1 ? mpeg2_layer1 : mpeg2_layer23;
}

// Layer II allows only some bitrate and channel mode pairs.
constexpr bool layer2_mode_allowed(int bitrate, std::uint8_t channel_mode) {
    const bool mono = channel_mode == 3;
    switch (bitrate) {
        case 32:
        case 48:
        case 56:
        case 80:
            return mono;
        case 224:
        case 256:
        case 320:
        case 384:
            return !mono;
        default:
            return true;
    }
}

constexpr int frame_length(const MpegFrameHeader& h) {
    if (h.Layer == 1) return 4 * (12000 * h.Bitrate / static_cast<int>(h.Samplerate) + h.Padding);
    const int factor = (h.Layer == 3 && h.Version != 1) ? 72000 : 144000;
    return factor * h.Bitrate / static_cast<int>(h.Samplerate) + h.Padding;
}

}  // namespace

MpegFrameHeader parse_mpeg_header(const std::uint8_t* b) {
    MpegFrameHeader h;
    if (!is_mpeg_sync(b[0], b[1])) return h;

    // Version bits 00 give 2.5, 10 give 2 and 11 give 1; 01 leaves the header invalid.
    switch ((b[1] >> 3) & 3) {
        case 0:
            h.Version = 3;
            break;
        case 2:
            h.Version = 2;
            break;
        case 3:
            h.Version = 1;
            break;
        default:
            return h;
    }
    // Layer bits 11, 10 and 01 give Layers 1, 2 and 3; 00 gives 4, which is rejected.
    h.Layer = 4 - ((b[1] >> 1) & 3);
    if (h.Layer == 4) return h;
    // A clear bit means the frame carries a CRC.
    h.Protection = (b[1] & 1) == 0;

    const int bitrate_index = b[2] >> 4;
    if (bitrate_index == 15) return h;
    h.Bitrate = bitrate_row(h.Version, h.Layer)[bitrate_index];
    const int rate_index = (b[2] >> 2) & 3;
    if (rate_index == 3) return h;
    // Version 3 (2.5) reads the last row of the table.
    h.Samplerate = sample_rates[h.Version - 1][rate_index];
    h.Padding = (b[2] >> 1) & 1;
    h.ChannelMode = b[3] >> 6;
    h.ModeExtension = (b[3] >> 4) & 3;
    h.Copyright = (b[3] & 0x08) != 0;
    h.Original = (b[3] & 0x04) != 0;
    h.Emphasis = b[3] & 3;

    if (h.Layer == 2 && !layer2_mode_allowed(h.Bitrate, h.ChannelMode)) return h;
    h.FrameLength = static_cast<std::uint16_t>(frame_length(h));
    // A zero length leaves the header invalid.
    h.Valid = h.FrameLength != 0;
    return h;
}

}  // namespace tags
