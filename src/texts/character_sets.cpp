/*
 * Maps the drop-down's character-set items to the encodings that list entries are converted from
 * for display. Each item's number comes from the hexadecimal prefix of its text, so a lookup by
 * number walks the table and parses every item until one matches. An unknown number falls back to
 * UTF-8, and entries already in that encoding are passed through unconverted.
 */
#include "texts/character_sets.h"

#include <array>
#include <charconv>
#include <cstring>

#include "platform/code_pages.h"

namespace texts {
namespace {

// Both the fallback for unknown numbers and the one encoding that entry_display_text leaves alone,
// compared by content with strcmp, not by pointer.
constexpr const char* system_encoding = "UTF-8";

// Windows' character sets map to the code pages Windows draws them with.
constexpr std::array<CharacterSet, 19> table{{
    {"0 - ANSI_CHARSET", "CP1252"},
    {"1 - DEFAULT_CHARSET", system_encoding},
    {"2 - SYMBOL_CHARSET", "CP1252"},
    {"4d - MAC_CHARSETLT", "MACINTOSH"},
    {"80 - SHIFTJIS_CHARSET", "CP932"},
    {"81 - HANGEUL_CHARSET", "CP949"},
    {"82 - JOHAB_CHARSET", "JOHAB"},
    {"86 - GB2312_CHARSET", "CP936"},
    {"88 - CHINESEBIG5_CHARSET", "CP950"},
    {"a1 - GREEK_CHARSET", "CP1253"},
    {"a2 - TURKISH_CHARSET", "CP1254"},
    {"a3 - VIETNAMESE_CHARSET", "CP1258"},
    {"b1 - HEBREW_CHARSET", "CP1255"},
    {"b2 - ARABIC_CHARSET", "CP1256"},
    {"ba - BALTIC_CHARSET", "CP1257"},
    {"cc - RUSSIAN_CHARSET_DEFAULT", "CP1251"},
    {"de - THAI_CHARSET", "CP874"},
    {"ee - EASTEUROPE_CHARSET", "CP1250"},
    {"ff - OEM_DEFAULT", "CP437"},
}};

}  // namespace

std::span<const CharacterSet> character_sets() { return table; }

int character_set_number(std::string_view item_text) {
    int number = 0;
    // Base 16 parsing stops at the first non-hex character, so "a1 - GREEK_CHARSET" gives 161, "4d
    // - MAC_CHARSETLT" gives 77 and "ff - OEM_DEFAULT" gives 255.
    const auto [end, error] = std::from_chars(item_text.data(), item_text.data() + item_text.size(), number, 16);
    if (error != std::errc() || end == item_text.data()) return -1;
    return number;
}

const char* character_set_encoding(int number) {
    for (const CharacterSet& set : table)
        if (character_set_number(set.item_text) == number) return set.encoding;
    return system_encoding;
}

std::string entry_display_text(std::string_view entry, const char* encoding) {
    if (std::strcmp(encoding, system_encoding) == 0) return std::string(entry);
    return platform::to_utf8(entry, encoding);
}

}  // namespace texts
