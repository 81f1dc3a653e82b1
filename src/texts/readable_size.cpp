/*
 * Formats a byte count for a sentence by dividing by 1024 until the value fits its unit, moving up
 * one more unit when rounding would show 1024, then printing one decimal below 100 and putting the
 * caller's decimal separator in place of the point.
 */
#include "texts/readable_size.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace texts {

std::string readable_size(std::int64_t bytes, std::string_view decimal_separator) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    constexpr const char* units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    constexpr std::size_t last = std::size(units) - 1;
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (unit < last && value >= 1024) {
        value /= 1024;
        ++unit;
    }
    // 1023.7 MB reads better as 1.0 GB than as 1024 MB.
    if (unit < last && std::round(value) >= 1024) {
        value /= 1024;
        ++unit;
    }
    // Example: 1,572,864 bytes give 1536 KB, then 1.5 MB; 104,857,600 bytes give exactly 100, so
    // "100 MB" with no decimal.
    const bool with_decimal = value < 99.95;  // rounds to below 100
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.*f", with_decimal ? 1 : 0, value);
    std::string text = digits;
    if (with_decimal) text.replace(text.find('.'), 1, decimal_separator);
    return text + " " + units[unit];
}

}  // namespace texts
