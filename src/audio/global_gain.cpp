/*
 * Changes an MPEG Layer III stream's loudness in place by walking its frames and adding a number
 * of steps to every global_gain field in each frame's side information. change_global_gain finds
 * frames by their sync and header and accepts one only when another sync or the end follows it. It
 * then uses layout_of to locate each channel's granule blocks, and the bit helpers read and write
 * a byte that may straddle two bytes. A frame whose side info is followed by a Xing or Info tag is
 * the encoder's frame: it only has its ReplayGain cleared and its LAME CRC rewritten. Protected
 * frames get their CRC recomputed with mpeg_crc after the change.
 */
#include "audio/global_gain.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "tags/mpeg_header.h"

namespace audio {
namespace {

// Bits of the side information before the first granule's fields, and the
// bits of each granule's block for one channel (global_gain 21 bits in).
struct SideInfoLayout {
    int size = 0;   // bytes
    int start = 0;  // bits before the first block
    int block = 0;  // bits per block
    int granules = 0;
};

SideInfoLayout layout_of(const tags::MpegFrameHeader& h) {
    const bool mono = h.ChannelMode == 3;
    const int channels = mono ? 1 : 2;
    // For MPEG-1 stereo the start is 9 + 3 + 8 = 20 bits, with two granules of two 59-bit blocks,
    // so the four global_gains sit at bits 41, 100, 159 and 218 of the side info.
    if (h.Version == 1) return {mono ? 17 : 32, 9 + (mono ? 5 : 3) + 4 * channels, 59, 2};
    // Every other version has one granule; its blocks start at 10 bits in stereo and at 9 in mono.
    return {mono ? 9 : 17, 8 + (mono ? 1 : 2), 63, 1};
}

int read_byte_at_bit(std::span<const char> bytes, std::size_t bit) {
    const std::size_t at = bit / 8;
    const int shift = static_cast<int>(bit % 8);
    // Two bytes are read because a byte starting mid-byte spans them. At bit 21 the read starts at
    // byte 2 with shift 5: the value is bits 5 to 12 of the 16-bit word, brought down by shifting
    // right 3.
    const int word = (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    return (word >> (8 - shift)) & 0xFF;
}

void write_byte_at_bit(std::span<char> bytes, std::size_t bit, int value) {
    const std::size_t at = bit / 8;
    const int shift = static_cast<int>(bit % 8);
    int word = (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    // Only the eight bits at the offset are replaced; the bits before and after them in both bytes
    // are kept.
    word = (word & ~(0xFF << (8 - shift))) | (value << (8 - shift));
    bytes[at] = static_cast<char>(word >> 8);
    bytes[at + 1] = static_cast<char>(word & 0xFF);
}

void move_global_gains(std::span<char> bytes, std::size_t side_info, const tags::MpegFrameHeader& h,
                       int steps) {
    const SideInfoLayout layout = layout_of(h);
    const int channels = h.ChannelMode == 3 ? 1 : 2;
    for (int block = 0; block < layout.granules * channels; ++block) {
        const std::size_t bit =
            side_info * 8 + static_cast<std::size_t>(layout.start + block * layout.block + 21);
        // Clamped so a large step count saturates: 250 plus 10 gives 255, and 3 minus 5 gives 0.
        write_byte_at_bit(bytes, bit, std::clamp(read_byte_at_bit(bytes, bit) + steps, 0, 255));
    }
}

void put_big_endian16(std::span<char> bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

std::uint32_t big_endian32(std::span<const char> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// In the encoder's frame: its ReplayGain (peak, radio and audiophile gain) cleared, the LAME CRC made anew.
void clear_lame_replay_gain(std::span<char> bytes, std::size_t frame, std::size_t xing, std::size_t end) {
    // When the frame is too short to hold the Xing flags, it is left as it is.
    if (xing + 8 > end) return;
    const std::uint32_t flags = big_endian32(bytes, xing + 4);
    std::size_t lame = xing + 8;
    // Each flag that is set adds its field before the LAME part: with all four set, the LAME part
    // starts 4 + 4 + 100 + 4 = 112 bytes further on.
    for (const auto& [flag, size] : {std::pair{1u, 4u}, {2u, 4u}, {4u, 100u}, {8u, 4u}})
        if (flags & flag) lame += size;
    constexpr std::size_t lame_size = 36;
    if (lame + lame_size > end) return;
    const std::string_view version(bytes.data() + lame, 4);
    // A LAME part naming another encoder is left untouched.
    if (version != "LAME" && version != "Lavc" && version != "Lavf") return;
    // The eight bytes at offsets 11 to 18 of the LAME part are zeroed.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(lame + 11),
              bytes.begin() + static_cast<std::ptrdiff_t>(lame + 19), '\0');
    // The CRC covers the frame from its first byte up to the CRC field itself and is stored
    // big-endian in the last two of the 36 bytes.
    put_big_endian16(bytes, lame + 34, lame_crc(std::string_view(bytes.data() + frame, lame + 34 - frame)));
}

}  // namespace

std::uint16_t mpeg_crc(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        // Most-significant bit first: each byte enters the high 8 bits and is shifted out to the
        // left.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x8005)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

std::uint16_t lame_crc(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (const char c : bytes) {
        // Reflected form: each byte enters the low bits and is shifted out to the right.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

Result<Done> change_global_gain(std::span<char> bytes, int steps) {
    std::size_t pos = 0;
    std::size_t expected = 0;  // where the frame after the last one starts
    bool found = false;
    // A header needs four bytes, so a shorter tail is left untouched.
    while (pos + 4 <= bytes.size()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data() + pos);
        if (!tags::is_mpeg_sync(b[0], b[1])) {
            ++pos;
            continue;
        }
        const tags::MpegFrameHeader h = tags::parse_mpeg_header(b);
        // Only where a frame must start: elsewhere such bytes may be a stray sync.
        if (h.Layer == 3 && h.Samplerate != 0 && (b[2] >> 4) == 0 && (!found || pos == expected)) {
            return Failure{Failure::Kind::Library, "a free bit rate stream"};
        }
        // A frame is one only when the next one follows it (or the audio ends): a stray sync in other bytes
        // is not.
        const std::size_t next = pos + h.FrameLength;
        const bool followed =
            next + 1 >= bytes.size() || tags::is_mpeg_sync(static_cast<std::uint8_t>(bytes[next]),
                                                           static_cast<std::uint8_t>(bytes[next + 1]));
        if (!h.Valid || h.Layer != 3 || !followed) {
            ++pos;
            continue;
        }
        const SideInfoLayout layout = layout_of(h);
        // The side info starts after the 4-byte header, and after the 2-byte CRC as well when the
        // frame has one.
        const std::size_t side_info = pos + 4 + (h.Protection ? 2 : 0);
        // The side info plus one byte must fit; otherwise the walk stops, keeping what it already
        // changed.
        if (side_info + static_cast<std::size_t>(layout.size) + 1 > bytes.size())
            break;  // cut short before its side info
        const std::size_t after = side_info + static_cast<std::size_t>(layout.size);
        // Up to four bytes after the side info, fewer at the buffer's end, so a short tail never
        // matches.
        const std::string_view tag(bytes.data() + after, std::min<std::size_t>(4, bytes.size() - after));
        if (tag == "Xing" || tag == "Info") {
            clear_lame_replay_gain(bytes, pos, after, std::min(next, bytes.size()));
        } else {
            move_global_gains(bytes, side_info, h, steps);
            if (h.Protection) {
                // The CRC covers the header's last two bytes and the side info after the gains
                // have moved, and it is stored right after the header.
                const std::string covered =
                    std::string(bytes.data() + pos + 2, 2) +
                    std::string(bytes.data() + side_info, static_cast<std::size_t>(layout.size));
                put_big_endian16(bytes, pos + 4, mpeg_crc(covered));
            }
        }
        found = true;
        // The next frame must start here; before it is reached, bytes are scanned one at a time.
        expected = pos = next;
    }
    return Done{};
}

}  // namespace audio
