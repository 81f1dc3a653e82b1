#pragma once
// The console's JSON: every --json output is one document, written on one line.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Keys stay in the order they are set, the order scripts have always read.
// Keys are the program's own ASCII names. Every string value goes in through
// json_text, and a document comes out only through json_line, which finishes
// what json_text began.
using Json = nlohmann::ordered_json;

// A string of 8-bit text (a path, a tag value, a list entry). Valid UTF-8
// passes as it is; a byte that is not part of valid UTF-8 is written as the
// lone surrogate \udcXX (XX = the byte), so no byte is lost and none is taken
// for a character; control characters as \u00XX.
Json json_text(std::string_view bytes);

// An array of 8-bit texts.
Json json_texts(const std::vector<std::string>& items);

// The document as one line, ending in a newline.
std::string json_line(const Json& document);

}  // namespace cli
