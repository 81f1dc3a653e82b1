#pragma once
// How the readers make the texts of a summary from what a file holds: a field
// may appear several times (two artists), a value may come in another code
// page, and one field may stand in for another that is empty.

#include <string>
#include <string_view>

namespace formats {

// Adds `value` to `field` behind "; " when the field holds a value already;
// an empty value adds nothing.
void join_value(std::string& field, std::string_view value);

// `preferred` when it holds a value, else `other`.
const std::string& first_present(const std::string& preferred, const std::string& other);

// Texts of RIFF INFO and Vorbis comments ought to be UTF-8; one that is not
// was most likely written in the Windows code page.
std::string utf8_or_windows_text(std::string_view text);

}  // namespace formats
