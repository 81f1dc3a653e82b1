/*
 * Converts ID3v2 frame text between raw bytes and UTF-16. decode_text picks a reader from the
 * encoding that text_encoding maps out of the body's first byte. split_terminated cuts a
 * zero-ended field off a body before it is decoded. encode_text and terminator produce the bytes
 * written back, either marked little-endian UTF-16 or 8-bit code-page text.
 */
#include "tags/id3v2_text.h"

namespace tags {
namespace {

std::u16string decode_utf16(std::string_view bytes, bool big_endian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Pairs are read from the start and an odd last byte is dropped; bytes 41 00 give U+0041
    // little-endian and U+4100 big-endian.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

}  // namespace

TextEncoding text_encoding(std::uint8_t byte) {
    // Bytes 0 to 3 are cast directly; any higher byte reads as Latin1 (0).
    return byte <= 3 ? static_cast<TextEncoding>(byte) : TextEncoding::Latin1;
}

std::u16string decode_text(std::string_view bytes, TextEncoding encoding, const CodePageChoice& choice) {
    switch (encoding) {
        case TextEncoding::Utf16: {
            // Too short to hold the mark, so the result is empty text.
            if (bytes.size() < 2) return {};
            // The mark is skipped whatever it holds; only FE FF means big-endian.
            const bool big_endian = bytes[0] == '\xFE' && bytes[1] == '\xFF';
            return trim_controls(decode_utf16(bytes.substr(2), big_endian));
        }
        case TextEncoding::Utf16BigEndian:
            return trim_controls(decode_utf16(bytes, true));
        case TextEncoding::Utf8:
            return trim_controls(utf8_to_utf16(bytes));
        case TextEncoding::Latin1:
            break;
    }
    // Latin1 leaves the switch and goes to the 8-bit reader with the caller's code-page choice.
    return decode_8bit(bytes, choice);
}

Terminated split_terminated(std::string_view body, std::size_t start, TextEncoding encoding) {
    if (start >= body.size()) return {};
    const bool wide = encoding == TextEncoding::Utf16 || encoding == TextEncoding::Utf16BigEndian;
    const std::size_t step = wide ? 2 : 1;
    // Wide encodings step by two from start, so a zero pair counts only at an even distance from
    // start; in 8-bit, "ab\0cd" read from 0 gives field "ab" and rest "cd".
    for (std::size_t i = start; i + step <= body.size(); i += step) {
        if (body[i] == '\0' && (!wide || body[i + 1] == '\0'))
            return {body.substr(start, i - start), body.substr(i + step)};
    }
    return {body.substr(start), {}};
}

std::string encode_text(std::u16string_view text, bool unicode, const CodePageChoice& choice) {
    if (!unicode) return encode_8bit(text, choice);
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string_view terminator(bool unicode) {
    // The explicit lengths keep the zero bytes; a view built from the literal alone would stop at
    // the first zero and be empty.
    return unicode ? std::string_view("\0\0", 2) : std::string_view("\0", 1);
}

}  // namespace tags
