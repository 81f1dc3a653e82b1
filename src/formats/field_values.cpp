/*
 * Helpers the format readers use to build summary texts: joining repeated values, picking a
 * non-empty field, decoding text.
 */
#include "formats/field_values.h"

#include "platform/code_pages.h"

namespace formats {

void join_value(std::string& field, std::string_view value) {
    if (value.empty()) return;
    if (!field.empty()) field += "; ";
    field += value;
}

const std::string& first_present(const std::string& preferred, const std::string& other) {
    // Returns a reference to an argument, valid only while that argument lives.
    return preferred.empty() ? other : preferred;
}

std::string utf8_or_windows_text(std::string_view text) {
    return platform::is_valid_utf8(text) ? std::string(text) : platform::to_utf8(text, "CP1252");
}

}  // namespace formats
