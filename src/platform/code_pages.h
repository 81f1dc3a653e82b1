#pragma once
// Conversions between 8-bit code pages and UTF-8, through iconv. Encoding
// names are iconv's ("CP1252", "CP932", "UTF-8").

#include <string>
#include <string_view>

namespace platform {

bool is_valid_utf8(std::string_view bytes);

// Bytes in `encoding` to UTF-8. A byte that is not valid there becomes U+FFFD,
// so text never silently loses the rest of a line.
std::string to_utf8(std::string_view bytes, const char* encoding);

// UTF-8 to `encoding`. A character the code page cannot hold becomes
// `replacement`; an invalid UTF-8 byte too.
std::string from_utf8(std::string_view utf8, const char* encoding, char replacement = '?');

// Appends one code point as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// UTF-16 to UTF-8; a surrogate without its partner becomes `unpaired`.
std::string utf16_to_utf8(std::u16string_view text, std::string_view unpaired);

}  // namespace platform
