#pragma once
// Translates text through a dictionary file of key=value lines. This class
// replaces single characters by longer texts (a character by its markup
// entity when a playlist is written); the entity-to-character translator
// derives from it and reverses the direction.

#include <string>
#include <string_view>

#include "playlists/entity_dictionary.h"

namespace playlists {

class TCharToEntityTranslator {
public:
    virtual ~TCharToEntityTranslator() = default;

    // The dictionary last asked for ("" until one is set).
    const std::string& DictionaryFile() const { return dictionary_file_; }

    // Loads the dictionary, unless `file` is byte for byte the name already
    // set: a dictionary is read once per name, even if it changed on disk. A
    // file that cannot be read keeps whatever an earlier load brought.
    void SetDictionaryFile(const std::string& file);

    // Each character replaced by its dictionary value, or kept when it has none.
    virtual std::string Translate(std::string_view text) const;

    // Tabs, line feeds, carriage returns and spaces replaced by `c`.
    static std::string ReplaceWhitespace(std::string_view text, char c);
    // Every `old_char` replaced by `new_char`.
    static std::string ReplaceChar(std::string_view text, char old_char, char new_char);

protected:
    const EntityDictionary& dictionary() const { return dictionary_; }

private:
    std::string dictionary_file_;
    EntityDictionary dictionary_;
};

}  // namespace playlists
