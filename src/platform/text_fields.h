#pragma once
// Splitting a line of the system's own tables, or a record of ours, into its
// fields.

#include <string_view>
#include <vector>

namespace platform {

// The parts of `text` between `separator`s, empty ones too: "a  b" split at
// " " gives "a", "", "b"; an empty text gives one empty field.
std::vector<std::string_view> fields_of(std::string_view text, char separator);

}  // namespace platform
