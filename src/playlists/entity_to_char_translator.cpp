#include "playlists/entity_to_char_translator.h"

namespace playlists {

std::string TEntityToCharTranslator::Translate(std::string_view text) const {
    std::string result;
    result.reserve(text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.front() == left_) {
            // The search starts at the left delimiter itself, so when both
            // delimiters are the same character the token is that one character.
            const std::size_t right = rest.find(right_);
            if (right == std::string_view::npos) break;
            result += dictionary().lookup(rest.substr(0, right + 1));
            rest.remove_prefix(right + 1);
        } else {
            const std::size_t left = rest.find(left_);
            if (left == std::string_view::npos) break;
            result += rest.substr(0, left);
            rest.remove_prefix(left);
        }
    }
    result += rest;
    return result;
}

}  // namespace playlists
