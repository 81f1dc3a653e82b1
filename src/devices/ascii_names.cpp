/*
 * Turns a UTF-8 name into ASCII one character at a time. ASCII bytes pass through. Each valid
 * multi-byte sequence is decoded to its code point and replaced by a plain form, taken from the
 * Latin table or a short switch. Any byte that starts no valid character becomes "_". A sequence
 * is checked valid before decode sees it.
 */
#include "devices/ascii_names.h"

#include <array>

#include "platform/code_pages.h"

namespace devices {
namespace {

// U+00C0 to U+017F, Latin-1's letters and Latin Extended-A, without their
// marks; "_" for the two signs among them (× and ÷).
constexpr std::array<std::string_view, 0x180 - 0xC0> latin_letters = {
    // C0
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "AE",
    "C",
    "E",
    "E",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    "D",
    "N",
    "O",
    "O",
    "O",
    "O",
    "O",
    "_",
    "O",
    "U",
    "U",
    "U",
    "U",
    "Y",
    "Th",
    "ss",
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "_",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // 100
    "A",
    "a",
    "A",
    "a",
    "A",
    "a",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "D",
    "d",
    "D",
    "d",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "G",
    "g",
    "G",
    "g",
    "G",
    "g",
    "G",
    "g",
    "H",
    "h",
    "H",
    "h",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    "IJ",
    "ij",
    "J",
    "j",
    "K",
    "k",
    "k",
    "L",
    "l",
    "L",
    "l",
    "L",
    "l",
    "L",
    "l",
    "L",
    "l",
    "N",
    "n",
    "N",
    "n",
    "N",
    "n",
    "n",
    "N",
    "n",
    "O",
    "o",
    "O",
    "o",
    "O",
    "o",
    "OE",
    "oe",
    "R",
    "r",
    "R",
    "r",
    "R",
    "r",
    "S",
    "s",
    "S",
    "s",
    "S",
    "s",
    "S",
    "s",
    "T",
    "t",
    "T",
    "t",
    "T",
    "t",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "W",
    "w",
    "Y",
    "y",
    "Y",
    "Z",
    "z",
    "Z",
    "z",
    "Z",
    "z",
    "s",
};

// A Latin letter is read from the table at its code point minus 0xC0: U+00E9 gives index 0x29,
// which holds "e". Any character not listed here becomes "_".
std::string_view plain_form(char32_t c) {
    if (c >= 0xC0 && c < 0x180) return latin_letters[c - 0xC0];
    switch (c) {
        case 0x2018:  // ‘ ’ ‚ ′
        case 0x2019:
        case 0x201A:
        case 0x2032:
            return "'";
        case 0x201C:  // “ ” „ ″ (the device rule makes them "_")
        case 0x201D:
        case 0x201E:
        case 0x2033:
            return "\"";
        case 0x2010:  // hyphens and dashes
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2212:
            return "-";
        case 0x2026:
            return "...";
        case 0xA0:  // no-break space
            return " ";
        default:
            return "_";
    }
}

// The code point of the valid UTF-8 sequence of `n` bytes at the start of `bytes`.
char32_t decode(std::string_view bytes, std::size_t n) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The lead byte keeps its low bits (0x7F >> n), and each following byte adds six more. For C3
    // A9 with n = 2: (0xC3 & 0x1F) << 6 | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
    char32_t c = byte(0) & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

}  // namespace

std::string ascii_name(std::string_view name) {
    std::string ascii;
    // No plain form is longer than its UTF-8 bytes: a two-byte letter gives at most two ("ss",
    // "Th"), and three-byte "…" gives "...". So the output never outgrows this reservation.
    ascii.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            ascii += name[i++];
            continue;
        }
        // The length comes from the lead byte. A lead from 0x80 to 0xC1 is a trail byte or an
        // overlong start and is refused next. substr stops at the name's end, so a sequence cut
        // short is checked as the bytes that remain.
        const std::size_t n = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead < 0xC2 || !platform::is_valid_utf8(name.substr(i, n))) {
            ascii += '_';  // a byte of no character
            // Only one byte is passed by, so each following byte is tried again as the start of a
            // character.
            ++i;
            continue;
        }
        ascii += plain_form(decode(name.substr(i, n), n));
        i += n;
    }
    return ascii;
}

}  // namespace devices
