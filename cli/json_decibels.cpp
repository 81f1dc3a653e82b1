#include "json_decibels.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace cli {

Json json_decibels(double value) {
    // Rounded to hundredths in decimal, as the figure is written; the library
    // then writes the shortest form of that value, "-7.12" rather than the
    // seventeen digits of the measured one.
    char text[64];
    double hundredths = value;
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (error == std::errc()) std::from_chars(text, end, hundredths);
    // A whole figure is an integer, so that it reads "3" and not "3.0", and -0 reads "0". A
    // loudness change is a few dozen decibels; the bound only keeps the conversion defined.
    constexpr double whole_bound = 1e9;
    if (std::abs(hundredths) < whole_bound && hundredths == std::trunc(hundredths))
        return static_cast<std::int64_t>(hundredths);
    return hundredths;
}

}  // namespace cli
