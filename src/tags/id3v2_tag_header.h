#pragma once
// The 10-byte header that opens an ID3v2 tag.

#include <cstdint>
#include <string_view>

#include "tags/tag_result.h"

namespace tags {

struct ID3v2Header {
    TagResult result = TagResult::NoTag;  // Success, NoTag, UnsupportedVersion or ReadError
    std::uint8_t version = 0;
    std::uint8_t revision = 0;
    std::uint8_t flags = 0;
    std::uint32_t tag_size = 0;  // header, frames, padding and footer
};

// Decodes the header at the start of `file_start`: ReadError when fewer than
// 10 bytes are given, NoTag without "ID3", UnsupportedVersion for a major
// version other than 2, 3 and 4.
ID3v2Header parse_id3v2_header(std::string_view file_start);

}  // namespace tags
