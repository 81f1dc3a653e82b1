#pragma once
// JSON strings of the program's 8-bit texts (paths, tag values, entries).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Length of the valid UTF-8 sequence at the start of `bytes`, 0 when there is none.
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

inline void append_json_escape(std::string& out, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    out += escape;
}

// A JSON string of 8-bit text. Valid UTF-8 passes as it is; a byte that is not
// part of valid UTF-8 becomes the lone surrogate \udcXX (XX = the byte), so
// no byte is lost and none is mistaken for a character.
inline std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence(bytes);
        const auto byte = static_cast<unsigned char>(bytes[0]);
        if (length == 0) {
            append_json_escape(out, 0xDC00 + byte);
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20) {
            append_json_escape(out, byte);
        } else {
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return out + "\"";
}

// A JSON array of 8-bit texts.
inline std::string json_array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + json_string(items[i]);
    return out + "]";
}

// A decibel figure to two decimals at most: "-4.5", "3", "-7.12".
inline std::string json_number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    while (number.ends_with('0')) number.pop_back();
    if (number.ends_with('.')) number.pop_back();
    return number == "-0" ? "0" : number;
}

}  // namespace cli
