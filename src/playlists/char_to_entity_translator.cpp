/*
 * Character-to-text translation over a dictionary loaded by file name, plus two static helpers
 * that replace single characters.
 */
#include "playlists/char_to_entity_translator.h"

#include <algorithm>

#include "platform/text_file.h"

namespace playlists {

void TCharToEntityTranslator::SetDictionaryFile(const std::string& file) {
    if (file == dictionary_file_) return;
    dictionary_file_ = file;
    // The name is stored before the read, so a failed read is not retried for the same name; the
    // old contents stay.
    if (const auto text = platform::read_whole_file(file)) dictionary_.parse(*text);
}

std::string TCharToEntityTranslator::Translate(std::string_view text) const {
    std::string result;
    result.reserve(text.size());
    // Each byte is looked up alone, so only one-byte keys ever match; a multi-byte UTF-8 character
    // is never a single key.
    for (const char c : text) result += dictionary_.lookup(std::string_view(&c, 1));
    return result;
}

std::string TCharToEntityTranslator::ReplaceWhitespace(std::string_view text, char c) {
    std::string result(text);
    for (char& ch : result) {
        if (ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ') ch = c;
    }
    return result;
}

std::string TCharToEntityTranslator::ReplaceChar(std::string_view text, char old_char, char new_char) {
    std::string result(text);
    std::replace(result.begin(), result.end(), old_char, new_char);
    return result;
}

}  // namespace playlists
