#pragma once
// UTF-8 to UTF-16 the lenient way binary playlists need: every lead byte says
// how many bytes follow and nothing is checked, so bad bytes still give
// characters instead of losing the whole text.

#include <string>
#include <string_view>

namespace playlists {

// Lead bytes below C0 stand alone, C0-DF take one trail byte, E0-EF two,
// F0-F7 three, F8-FB four and FC-FF five; trail bytes are not checked. Code
// points above FFFF become surrogate pairs, above 7FFFFFFF U+FFFD. A sequence
// cut off by the end of the text ends the result.
std::u16string decode_utf8_unvalidated(std::string_view bytes);

// UTF-16 to UTF-8; a surrogate without its partner becomes "?".
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace playlists
