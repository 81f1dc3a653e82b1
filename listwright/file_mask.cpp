#include "file_mask.h"

#include "letter_case.h"

namespace {

// A dot followed by nothing but stars, at the end of the mask.
bool is_trailing_dot_star(std::string_view rest) {
    return rest.size() >= 2 && rest.front() == '.' &&
           rest.find_first_not_of('*', 1) == std::string_view::npos;
}

bool same_letter(char a, char b) {
    return fold_case(a) == fold_case(b);
}

}  // namespace

bool matches_mask(std::string_view name, std::string_view mask) {
    // Greedy matching that returns to the last star on a mismatch: time stays
    // bounded by name length × mask length, whatever the mask holds.
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t star = std::string_view::npos;
    std::size_t name_at_star = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            name_at_star = n;
        } else if (m < mask.size() && (mask[m] == '?' || same_letter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++name_at_star;
        } else {
            return false;
        }
    }
    // The name is used up: what is left of the mask may only match nothing.
    std::string_view rest = mask.substr(m);
    const std::size_t after_stars = rest.find_first_not_of('*');
    if (after_stars == std::string_view::npos) return true;
    rest.remove_prefix(after_stars);
    return is_trailing_dot_star(rest);
}
