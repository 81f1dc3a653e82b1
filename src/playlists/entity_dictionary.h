#pragma once
// The key=value dictionary behind both entity translators. Lines end in
// CR LF, LF or CR; each line splits at its first "=" with nothing trimmed;
// a line without "=" is ignored. When a key appears twice the first line wins.

#include <string>
#include <string_view>
#include <unordered_map>

namespace playlists {

class EntityDictionary {
public:
    // Replaces the contents by the pairs of `text`.
    void parse(std::string_view text);

    // The value of `key`, or `key` itself when the dictionary does not hold it.
    std::string lookup(std::string_view key) const;

private:
    std::unordered_map<std::string, std::string> values_;
};

}  // namespace playlists
