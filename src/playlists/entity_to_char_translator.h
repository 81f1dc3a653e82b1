#pragma once
// Replaces delimited entities ("&amp;") by their dictionary values, the way
// playlists that store paths as markup are read. A token runs from a left
// delimiter to the first right delimiter after it, whatever lies between, and
// is looked up whole; tokens the dictionary does not hold, and a left
// delimiter with no right one after it, pass through unchanged.

#include "playlists/char_to_entity_translator.h"

namespace playlists {

class TEntityToCharTranslator : public TCharToEntityTranslator {
public:
    char LeftDelimiter() const { return left_; }
    char RightDelimiter() const { return right_; }
    void SetLeftDelimiter(char c) { left_ = c; }
    void SetRightDelimiter(char c) { right_ = c; }

    std::string Translate(std::string_view text) const override;

private:
    char left_ = '&';
    char right_ = ';';
};

}  // namespace playlists
