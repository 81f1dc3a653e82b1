#pragma once
// Text as the tag layer handles it: 8-bit fields in the tag code page, Unicode
// text as UTF-16, and the UTF-8 the rest of the program works with.

#include <string>
#include <string_view>

namespace tags {

// A code page entry of the tag layer: number 0 stands for the layer's own
// 8-bit code page, any other number for the Windows code page of that number.
struct TCodePage {
    std::string description = "System default";
    unsigned number = 0;
};

// The 8-bit code page of ID3v1 fields and ID3v2 text in encoding 0: ID3's
// ISO-8859-1 as Windows taggers write it.
inline constexpr const char* tag_code_page = "CP1252";

// How a tag object converts its 8-bit text.
struct CodePageChoice {
    bool use_code_page = false;  // convert with `code_page` instead of the tag code page
    TCodePage code_page;
};

// Removes leading and trailing characters at or below the space.
std::u16string trim_controls(std::u16string_view text);
std::string_view trim_controls(std::string_view bytes);

// 8-bit bytes to Unicode, trimmed before and after the conversion. With a
// chosen code page that yields nothing, the tag code page is used.
std::u16string decode_8bit(std::string_view bytes, const CodePageChoice& choice = {});
// Unicode to 8-bit bytes; a character the code page cannot hold becomes "?".
std::string encode_8bit(std::u16string_view text, const CodePageChoice& choice = {});

// Between UTF-8 and UTF-16. Invalid bytes and unpaired surrogates become U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
std::string to_utf8(std::u16string_view text);

// True when a character lies above 255, so the text needs a Unicode encoding.
bool needs_unicode(std::u16string_view text);

}  // namespace tags
