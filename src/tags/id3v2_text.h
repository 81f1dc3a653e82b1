#pragma once
// Text inside ID3v2 frame bodies: the four encodings, the terminators that end
// a description, and the two forms text is written in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/tag_text.h"

namespace tags {

enum class TextEncoding : std::uint8_t { Latin1 = 0, Utf16 = 1, Utf16BigEndian = 2, Utf8 = 3 };

// The encoding byte of a body; values the format does not define count as 0.
TextEncoding text_encoding(std::uint8_t byte);

// Decodes `bytes`, trimmed of leading and trailing characters at or below the
// space. UTF-16 with a mark reads big-endian only after 0xFE 0xFF.
std::u16string decode_text(std::string_view bytes, TextEncoding encoding, const CodePageChoice& choice);

// Where a zero-terminated field that starts at `start` ends: one zero byte for
// encodings 0 and 3, a zero pair on an even step for the UTF-16 encodings.
struct Terminated {
    std::string_view field;  // without the terminator
    std::string_view rest;   // everything after the terminator; empty without one
};
Terminated split_terminated(std::string_view body, std::size_t start, TextEncoding encoding);

// The two written forms: 0xFF 0xFE and UTF-16 little-endian, or 8-bit bytes.
std::string encode_text(std::u16string_view text, bool unicode, const CodePageChoice& choice);
std::string_view terminator(bool unicode);

}  // namespace tags
