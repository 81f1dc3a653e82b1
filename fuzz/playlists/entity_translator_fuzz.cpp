// Input: left delimiter, right delimiter, then a dictionary and a text
// separated by the first zero byte. Both directions translate the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_file.h"
#include "playlists/entity_to_char_translator.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs of fewer than two bytes leave no room for both delimiters, so they end here.
    if (size < 2) return 0;
    static const std::string dictionary_file = (scratch_folder() / "dictionary.ini").string();
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    // With no zero byte the whole rest is the dictionary and the text is empty; e.g. bytes
    // "&;a=b\0&a;" give delimiters '&' and ';', dictionary "a=b" and text "&a;".
    const std::size_t split = input.find('\0');
    const std::string_view dictionary = input.substr(0, split);
    const std::string_view text =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    // The translators take the dictionary by file name, so it is rewritten at the one path for
    // each input.
    platform::write_whole_file(dictionary_file, dictionary);

    playlists::TEntityToCharTranslator to_chars;
    to_chars.SetLeftDelimiter(static_cast<char>(data[0]));
    to_chars.SetRightDelimiter(static_cast<char>(data[1]));
    to_chars.SetDictionaryFile(dictionary_file);
    to_chars.Translate(text);

    playlists::TCharToEntityTranslator to_entities;
    to_entities.SetDictionaryFile(dictionary_file);
    to_entities.Translate(text);
    return 0;
}
