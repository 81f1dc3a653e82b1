/*
 * Handles a frame's header bookkeeping and its reading and writing as bytes. The constructor fixes
 * the identifier and a zeroed header of 6 or 10 bytes. ReadFromStream fills the rest of the header
 * from a ByteReader and takes the body; it undoes version 4 unsynchronisation, and when the flags
 * are understood it strips the group byte and the data-length indicator. The write methods rewrite
 * the size field and version 4 format flags to match what they emit, so writing changes Header.
 * Every typed setter ends in finish_setter, which resets flags and size for the new Data.
 */
#include "tags/id3v2_frame.h"

namespace tags {
namespace {

// Format flag bits of version 4 that version 3 does not have.
constexpr std::uint8_t v4_unsynchronisation = 0x02;
constexpr std::uint8_t v4_data_length_indicator = 0x01;

// Only exactly `length` characters that are digits or capital letters pass, so an empty or
// lowercase identifier fails.
bool valid_identifier(std::string_view id, std::size_t length) {
    if (id.size() != length) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

TID3v2Frame::TID3v2Frame(std::string_view identifier, std::uint8_t version) : Version(version) {
    // Only version 2 uses 3-character identifiers and a 6-byte header; any other version value
    // gets 4 and 10.
    const std::size_t length = version == 2 ? 3 : 4;
    ID = valid_identifier(identifier, length) ? std::string(identifier) : std::string(length, 'X');
    // The zero fill makes size and flags read as 0 until ReadFromStream or a setter writes them.
    Header.assign(version == 2 ? 6 : 10, '\0');
    Header.replace(0, length, ID);
}

std::uint32_t TID3v2Frame::size() const {
    // Version 2 holds a 24-bit big-endian size in bytes 3 to 5, e.g. 00 01 02 gives 258.
    if (Version == 2)
        return (std::uint32_t{static_cast<std::uint8_t>(Header[3])} << 16) |
               (std::uint32_t{static_cast<std::uint8_t>(Header[4])} << 8) |
               static_cast<std::uint8_t>(Header[5]);
    const std::string_view field = std::string_view(Header).substr(4, 4);
    // Bytes 00 00 01 7F read as 383 in plain version 3 form but as 255 (1 << 7 | 127) in syncsafe
    // form.
    return Version == 3 ? read_be32(field) : read_syncsafe(field);
}

std::uint8_t TID3v2Frame::status_flags() const {
    return Version == 2 ? 0 : static_cast<std::uint8_t>(Header[8]);
}
std::uint8_t TID3v2Frame::format_flags() const {
    return Version == 2 ? 0 : static_cast<std::uint8_t>(Header[9]);
}

// Version 2 has no flag bytes, so it is always false there. Passing 0 for one version's bit makes
// the flag never set in that version.
bool TID3v2Frame::has_format_flag(std::uint8_t v3_bit, std::uint8_t v4_bit) const {
    if (Version == 3) return (format_flags() & v3_bit) != 0;
    return Version == 4 && (format_flags() & v4_bit) != 0;
}

void TID3v2Frame::set_format_flag(std::uint8_t v4_bit, bool on) {
    // Only version 4's format byte is changed; versions 2 and 3 keep theirs.
    if (Version != 4) return;
    Header[9] = static_cast<char>(on ? format_flags() | v4_bit : format_flags() & ~v4_bit);
}

void TID3v2Frame::set_size(std::uint32_t size) {
    if (Version == 2) {
        Header[3] = static_cast<char>((size >> 16) & 0xFF);
        Header[4] = static_cast<char>((size >> 8) & 0xFF);
        Header[5] = static_cast<char>(size & 0xFF);
    } else if (Version == 3) {
        write_be32(&Header[4], size);
    } else {
        write_syncsafe(&Header[4], size);
    }
}

bool TID3v2Frame::ReadFromStream(ByteReader& in) {
    const std::size_t id_length = Version == 2 ? 3 : 4;
    // This takes 3 bytes in version 2 and 6 otherwise. A short read returns false before Header is
    // touched.
    const auto rest_of_header = in.read(Header.size() - id_length);
    if (!rest_of_header) return false;
    Header.replace(id_length, rest_of_header->size(), *rest_of_header);

    // Status flags play no part; grouping, and in version 4 unsynchronisation and
    // the data-length indicator, are understood. Anything else keeps the body raw.
    if (Version == 3) Parsable = (format_flags() & 0xDF) == 0;
    // 0xDF allows only version 3's grouping (0x20). 0xBC allows version 4's grouping (0x40),
    // unsynchronisation (0x02) and data-length indicator (0x01).
    if (Version == 4) Parsable = (format_flags() & 0xBC) == 0;

    const auto stored_body = in.read(size());
    if (!stored_body) return false;
    // Unsynchronisation is undone whether or not the frame is parsable, because has_format_flag
    // ignores Parsable.
    std::string body =
        has_format_flag(0, v4_unsynchronisation) ? resynchronise(*stored_body) : std::string(*stored_body);
    if (Parsable) {
        const bool grouped = has_format_flag(0x20, 0x40);
        const bool length_indicator = has_format_flag(0, v4_data_length_indicator);
        // With grouping and a data-length indicator the prefix is 5 bytes: the group id at 0, then
        // the indicator at 1 to 4.
        const std::size_t prefix = (grouped ? 1 : 0) + (length_indicator ? 4 : 0);
        if (body.size() < prefix) {
            // Too short for what its flags announce: keep it as it is.
            Parsable = false;
        } else {
            std::size_t at = 0;
            if (grouped) GroupId = static_cast<std::uint8_t>(body[at++]);
            if (length_indicator) {
                // The indicator is kept as its four raw bytes and is not decoded.
                body.copy(DataLengthIndicator.data(), 4, at);
                at += 4;
            }
            body.erase(0, at);
        }
    }
    Data = std::move(body);
    return true;
}

void TID3v2Frame::WriteToStream(std::string& out) {
    // Data is never held unsynchronised, so the flag is cleared. Only a parsable frame had its
    // indicator stripped; an unparsable one still carries it inside Data.
    set_format_flag(v4_unsynchronisation, false);
    if (Parsable) set_format_flag(v4_data_length_indicator, false);
    const bool with_group = Parsable && has_format_flag(0x20, 0x40);
    // An unparsable body already holds its own group byte. For example, 10 bytes of Data with
    // grouping give a size of 11.
    set_size(static_cast<std::uint32_t>(Data.size() + (with_group ? 1 : 0)));
    out += Header;
    if (with_group) out += static_cast<char>(GroupId);
    out += Data;
}

void TID3v2Frame::WriteUnsynchronised(std::string& out) {
    std::string body;
    if (Parsable) {
        set_format_flag(v4_data_length_indicator, false);
        if (has_format_flag(0x20, 0x40)) body += static_cast<char>(GroupId);
    }
    body += Data;
    std::string unsynchronised = unsynchronise(body);
    // The flag is set only when unsynchronise inserted bytes. In versions 2 and 3, set_format_flag
    // does nothing, so no per-frame flag is written.
    set_format_flag(v4_unsynchronisation, unsynchronised.size() != body.size());
    set_size(static_cast<std::uint32_t>(unsynchronised.size()));
    out += Header;
    out += unsynchronised;
}

void TID3v2Frame::finish_setter() {
    if (Version == 3) {
        Header[8] = static_cast<char>(status_flags() & 0xC0);  // tag-alter, file-alter
        Header[9] = static_cast<char>(format_flags() & 0x20);  // grouping
    } else if (Version == 4) {
        // In version 4, 0x60 keeps tag-alter and file-alter, and 0x40 keeps grouping.
        Header[8] = static_cast<char>(status_flags() & 0x60);
        Header[9] = static_cast<char>(format_flags() & 0x40);
    }
    set_size(static_cast<std::uint32_t>(Data.size()));
    // The body is now one of our own. Left unparsable, a grouped frame would
    // be written without its group byte under a grouping flag, and the next
    // read would take the body's first byte for the group.
    Parsable = true;
}

}  // namespace tags
