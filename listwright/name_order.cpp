/*
 * Orders names without regard to case first, then by their raw bytes.
 */
#include "name_order.h"

#include <algorithm>

#include "letter_case.h"

bool name_comes_before(std::string_view a, std::string_view b) {
    const auto folded_less = [](char x, char y) { return fold_case(x) < fold_case(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) return false;
    // Reached only when the folded names are equal, as "Song" and "song": 'S' (0x53) sorts before
    // 's' (0x73).
    return a < b;
}
