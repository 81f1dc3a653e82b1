#pragma once
// Names for devices that show only ASCII: an accented letter loses its accent
// ("é" -> "e", "ß" -> "ss", "Æ" -> "AE"), typographic quotes and dashes
// become their plain forms, and any other character becomes "_", so that
// "Sigur Rós" still reads as "Sigur Ros" on a car stereo.

#include <string>
#include <string_view>

namespace devices {

// `name` (UTF-8, possibly not valid) in ASCII; a name already ASCII comes back as it is.
std::string ascii_name(std::string_view name);

}  // namespace devices
