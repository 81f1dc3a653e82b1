#pragma once
// Where valid UTF-8 ends in 8-bit text: the console shows and escapes the
// other bytes one by one, so that none is lost or taken for a character.

#include <cstddef>
#include <string_view>

namespace cli {

// Length of the valid UTF-8 sequence at the start of `bytes` (not empty), 0 when there is none.
inline std::size_t utf8_sequence(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t code;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto trail = static_cast<unsigned char>(bytes[i]);
        if ((trail & 0xC0) != 0x80) return 0;
        code = (code << 6) | (trail & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace cli
