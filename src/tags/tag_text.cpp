/*
 * Converts tag text between 8-bit code pages, UTF-8 and UTF-16. 8-bit text goes through the
 * platform's converters by code page name, to and from UTF-8, and this file's own decoder turns
 * UTF-8 into UTF-16. A chosen code page is tried first. The tag code page is the fallback whenever
 * the choice is off, has number 0, is unknown to the system or, when decoding, yields empty text.
 */
#include "tags/tag_text.h"

#include <algorithm>
#include <stdexcept>

#include "platform/code_pages.h"

namespace tags {
namespace {

constexpr char16_t replacement_character = 0xFFFD;

// Builds the converter name from the Windows number, for example 1251 gives "CP1251".
std::string iconv_name(const CodePageChoice& choice) {
    return "CP" + std::to_string(choice.code_page.number);
}

// Splits code points above the BMP into a surrogate pair. Example: U+1F600 minus 0x10000 is
// 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

// Everything at or below U+0020 counts, so tabs, line breaks and the zero bytes that pad
// fixed-size fields are removed; text made only of such characters comes back empty.
std::u16string trim_controls(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    return std::u16string(text.substr(begin, end - begin));
}

std::string_view trim_controls(std::string_view bytes) {
    std::size_t begin = 0;
    std::size_t end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= ' ') --end;
    return bytes.substr(begin, end - begin);
}

std::u16string decode_8bit(std::string_view bytes, const CodePageChoice& choice) {
    // Trimming first strips the zero padding, so an all-padding field returns empty without any
    // conversion.
    const std::string_view trimmed = trim_controls(bytes);
    if (trimmed.empty()) return {};
    std::u16string text;
    if (choice.use_code_page && choice.code_page.number != 0) {
        try {
            text = trim_controls(utf8_to_utf16(platform::to_utf8(trimmed, iconv_name(choice).c_str())));
        } catch (const std::invalid_argument&) {
            // A code page the system does not know yields nothing.
        }
        // An empty result, or the exception an unknown code page throws, falls through to the tag
        // code page.
        if (!text.empty()) return text;
    }
    // The tag code page holds ASCII as it is: most tag text needs no converter.
    if (std::ranges::all_of(trimmed, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(trimmed.begin(), trimmed.end());
    // Trimmed again because the converted text may start or end with characters at or below the
    // space.
    return trim_controls(utf8_to_utf16(platform::to_utf8(trimmed, tag_code_page)));
}

std::string encode_8bit(std::u16string_view text, const CodePageChoice& choice) {
    const std::string utf8 = to_utf8(text);
    if (choice.use_code_page && choice.code_page.number != 0) {
        try {
            // On an unknown code page the exception falls through to the tag code page.
            return platform::from_utf8(utf8, iconv_name(choice).c_str());
        } catch (const std::invalid_argument&) {
        }
    }
    return platform::from_utf8(utf8, tag_code_page);
}

std::u16string utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length;
        char32_t c;
        char32_t min;
        // ASCII is copied unchanged, one byte to one unit.
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        // Leads C0, C1 and F5 to FF are rejected here: C0 and C1 could only start overlong 2-byte
        // forms, and F5 and above would exceed U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            min = 0x10000;
        } else {
            out += replacement_character;
            ++i;
            continue;
        }
        std::size_t k = 1;
        // Stops at the end of the input or at the first byte that is not 10xxxxxx, leaving k at
        // the count of bytes consumed. Example: E2 82 AC gives 2, then 0x82, then 0x20AC.
        for (; k < length && i + k < utf8.size(); ++k) {
            const auto trail = static_cast<unsigned char>(utf8[i + k]);
            if ((trail & 0xC0) != 0x80) break;
            c = (c << 6) | (trail & 0x3F);
        }
        // `min` rejects overlong 3- and 4-byte forms, and surrogate values are rejected because
        // UTF-16 could not tell them from a pair. A sequence cut off by the end also lands here.
        if (k < length || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += replacement_character;
            // The byte that broke the sequence is not skipped, so it is decoded again as a
            // possible lead.
            i += k;  // skip the lead and the trail bytes that belonged to it
            continue;
        }
        append_utf16(out, c);
        i += length;
    }
    return out;
}

std::string to_utf8(std::u16string_view text) {
    return platform::utf16_to_utf8(text, "\xEF\xBF\xBD");  // U+FFFD
}

// Characters up to 255 still fit a Latin-1 style 8-bit field, so only higher ones force Unicode.
bool needs_unicode(std::u16string_view text) {
    for (const char16_t c : text)
        if (c > 255) return true;
    return false;
}

}  // namespace tags
