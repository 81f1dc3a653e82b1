#include "json_output.h"

#include <cstdio>

#include "utf8_sequence.h"

namespace cli {
namespace {

// The library holds only valid UTF-8 and writes no lone surrogate, so the bytes
// it cannot hold are carried through it as private marks: the marker followed
// by four hex digits stands for the escape \uXXXX, and a marker that is part of
// the text is doubled. The library writes the marker and the digits as they
// are, and nothing else in a document holds the marker (keys and numbers are
// ASCII), so json_line turns back every mark and only marks. U+FDD0 is a
// noncharacter, which Unicode keeps for a program's internal use, so the
// doubling is rarely needed.
constexpr std::string_view marker = "\xEF\xB7\x90";
constexpr std::size_t mark_digits = 4;

void append_mark(std::string& out, unsigned code) {
    char digits[mark_digits + 1];
    std::snprintf(digits, sizeof digits, "%04x", code);
    out.append(marker).append(digits, mark_digits);
}

// The text with its undecodable bytes and its control characters as marks. The
// library would write \n, \t, \r, \b and \f in their short forms; the console
// has always written every control character as \u00XX, and scripts compare it.
std::string marked(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence(bytes);
        const auto byte = static_cast<unsigned char>(bytes[0]);
        if (length == 0) {
            append_mark(out, 0xDC00 + byte);
        } else if (byte < 0x20) {
            append_mark(out, byte);
        } else {
            if (bytes.starts_with(marker)) out.append(marker);
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

// The dumped document with each mark turned back: a doubled marker into the
// marker, a marker and its digits into \uXXXX.
std::string unmarked(const std::string& dumped) {
    std::string out;
    std::size_t done = 0;
    for (std::size_t found; (found = dumped.find(marker, done)) != std::string::npos;) {
        out.append(dumped, done, found - done);
        const std::size_t after = found + marker.size();
        if (dumped.compare(after, marker.size(), marker) == 0) {
            out.append(marker);
            done = after + marker.size();
        } else {
            out.append("\\u").append(dumped, after, mark_digits);
            done = after + mark_digits;
        }
    }
    return out.append(dumped, done);
}

}  // namespace

Json json_text(std::string_view bytes) {
    return marked(bytes);
}

Json json_texts(const std::vector<std::string>& items) {
    Json array = Json::array();
    for (const std::string& item : items) array.push_back(json_text(item));
    return array;
}

std::string json_line(const Json& document) {
    return unmarked(document.dump()) + "\n";
}

}  // namespace cli
