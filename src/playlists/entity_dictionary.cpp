/*
 * Parses key=value lines into a hash map and looks keys up, falling back to the key itself.
 */
#include "playlists/entity_dictionary.h"

namespace playlists {

void EntityDictionary::parse(std::string_view text) {
    values_.clear();
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // A CR followed at once by LF is one line end; a lone CR or LF also ends a line, so
            // "a=1\r\rb=2" holds an empty line, which is skipped.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        const std::size_t equals = line.find('=');
        // An empty key can never be looked up: nothing to keep.
        if (equals == std::string_view::npos || equals == 0) continue;
        // try_emplace leaves an existing key untouched, which is why the first line wins.
        values_.try_emplace(std::string(line.substr(0, equals)), line.substr(equals + 1));
    }
}

std::string EntityDictionary::lookup(std::string_view key) const {
    const auto found = values_.find(std::string(key));
    // A miss returns a copy of the key, so callers cannot tell a missing key from one that maps to
    // itself.
    return found == values_.end() ? std::string(key) : found->second;
}

}  // namespace playlists
