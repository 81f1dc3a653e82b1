#pragma once
// The character-set drop-down of the main window. Entries keep their bytes;
// the chosen character set only decides how the list draws them, so a list
// loaded from a playlist made in another code page can be read.

#include <span>
#include <string>
#include <string_view>

namespace texts {

struct CharacterSet {
    std::string_view item_text;  // as the drop-down shows it: "80 - SHIFTJIS_CHARSET"
    const char* encoding;        // iconv name the entries are drawn in
};

// The 19 items in drop-down order.
std::span<const CharacterSet> character_sets();

// The drop-down starts on "1 - DEFAULT_CHARSET".
inline constexpr int default_character_set_index = 1;

// The number in front of an item's text, read as hexadecimal ("a1 - ..." -> 161); -1 when none.
int character_set_number(std::string_view item_text);

// The encoding for a character-set number; UTF-8 (the system's own) for unknown numbers.
const char* character_set_encoding(int number);

// An entry's bytes as UTF-8 text for display in `encoding`.
std::string entry_display_text(std::string_view entry, const char* encoding);

}  // namespace texts
