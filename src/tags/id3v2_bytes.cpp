/*
 * Reads and writes 32-bit big-endian and syncsafe numbers, hands out bounds-checked slices with
 * ByteReader, and applies ID3v2 unsynchronisation and its reverse.
 */
#include "tags/id3v2_bytes.h"

namespace tags {
namespace {

std::uint8_t byte_at(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

}  // namespace

std::optional<std::string_view> ByteReader::read(std::size_t count) {
    // A request past the end returns nothing and leaves the position where it was.
    if (count > remaining()) return std::nullopt;
    const std::string_view piece = data_.substr(position_, count);
    position_ += count;
    return piece;
}

std::uint32_t read_be32(std::string_view bytes) {
    return (std::uint32_t{byte_at(bytes, 0)} << 24) | (std::uint32_t{byte_at(bytes, 1)} << 16) |
           (std::uint32_t{byte_at(bytes, 2)} << 8) | byte_at(bytes, 3);
}

std::uint32_t read_syncsafe(std::string_view bytes) {
    // Seven bits per byte: 00 00 02 01 gives 2·128 + 1 = 257.
    return (std::uint32_t{byte_at(bytes, 0)} << 21) + (std::uint32_t{byte_at(bytes, 1)} << 14) +
           (std::uint32_t{byte_at(bytes, 2)} << 7) + byte_at(bytes, 3);
}

void write_be32(char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

void write_syncsafe(char* out, std::uint32_t value) {
    // Masking with 0x7F keeps only the low 28 bits of `value`.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (21 - 7 * i)) & 0x7F);
}

std::string unsynchronise(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 64 + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        if (byte_at(bytes, i) != 0xFF) continue;
        // A zero follows any 0xFF that precedes 0x00, a byte of 0xE0 or above, or the end: FF E0
        // becomes FF 00 E0.
        if (i + 1 == bytes.size() || byte_at(bytes, i + 1) == 0 || byte_at(bytes, i + 1) >= 0xE0) out += '\0';
    }
    return out;
}

std::string resynchronise(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Drops every zero that directly follows 0xFF, undoing the insertion above.
        if (bytes[i] == '\0' && i > 0 && byte_at(bytes, i - 1) == 0xFF) continue;
        out += bytes[i];
    }
    return out;
}

}  // namespace tags
