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

}  // namespace platform
