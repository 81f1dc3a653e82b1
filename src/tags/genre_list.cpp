/*
 * Finds a genre's index in GenreNames by name, comparing ASCII letters without case. The first
 * match wins; a name that matches nothing gives no value.
 */
#include "tags/genre_list.h"

#include <algorithm>

namespace tags {
namespace {

char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

}  // namespace

std::optional<unsigned> genre_number(std::string_view name) {
    for (unsigned number = 0; number < GenreNames.size(); ++number)
        if (equal_ignoring_case(GenreNames[number], name)) return number;
    return std::nullopt;
}

}  // namespace tags
