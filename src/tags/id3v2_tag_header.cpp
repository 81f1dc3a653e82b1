/*
 * Decodes the 10-byte ID3v2 header into version, revision, flags and the total tag size, leaving
 * result at NoTag when the "ID3" mark is missing.
 */
#include "tags/id3v2_tag_header.h"

#include "tags/id3v2_bytes.h"

namespace tags {

ID3v2Header parse_id3v2_header(std::string_view file_start) {
    ID3v2Header header;
    if (file_start.size() < 10) {
        header.result = TagResult::ReadError;
        return header;
    }
    if (file_start.substr(0, 3) != "ID3") return header;
    header.version = static_cast<std::uint8_t>(file_start[3]);
    if (header.version < 2 || header.version > 4) {
        header.result = TagResult::UnsupportedVersion;
        return header;
    }
    header.result = TagResult::Success;
    header.revision = static_cast<std::uint8_t>(file_start[4]);
    header.flags = static_cast<std::uint8_t>(file_start[5]);
    // The size field counts only the bytes after the header, 7 bits per byte: 00 00 02 01 gives
    // 257, so tag_size is 267.
    header.tag_size = read_syncsafe(file_start.substr(6, 4)) + 10;
    if (header.version == 4 && (header.flags & 0x10) != 0) header.tag_size += 10;  // footer
    return header;
}

}  // namespace tags
