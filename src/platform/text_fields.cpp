/*
 * Splits text at each separator into views of the caller's text, valid only while it lives.
 */
#include "platform/text_fields.h"

#include <algorithm>

namespace platform {

std::vector<std::string_view> fields_of(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    // Because the loop runs while start <= size, "a," yields "a" and a trailing "".
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace platform
