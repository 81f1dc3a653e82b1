#pragma once
// Byte-level helpers of ID3v2: a bounded reader over tag data, the two size
// codings and unsynchronisation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tags {

// Reads forward through a block of bytes; a read that would pass the end
// returns nothing and leaves the position where it was.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return data_.size() - position_; }
    std::optional<std::string_view> read(std::size_t count);

private:
    std::string_view data_;
    std::size_t position_ = 0;
};

// `bytes` must hold at least four bytes.
std::uint32_t read_be32(std::string_view bytes);
// Four 7-bit groups, most significant first; bit 7 of each byte is not masked.
std::uint32_t read_syncsafe(std::string_view bytes);
void write_be32(char* out, std::uint32_t value);
// The low 28 bits of `value` as four 7-bit groups.
void write_syncsafe(char* out, std::uint32_t value);

// Inserts a zero byte after every 0xFF that is followed by 0 or by a byte of
// 0xE0 or more, and after a final 0xFF.
std::string unsynchronise(std::string_view bytes);
// Removes every zero byte that follows a 0xFF byte.
std::string resynchronise(std::string_view bytes);

}  // namespace tags
