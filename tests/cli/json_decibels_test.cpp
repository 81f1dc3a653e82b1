// gain_db in the console's JSON: a decibel figure to two decimals at most.
#include "json_decibels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string written(double value) {
    return cli::json_decibels(value).dump();
}

TEST(JsonDecibels, RoundsToHundredths) {
    const std::pair<double, const char*> cases[] = {
        {-4.5, "-4.5"}, {3, "3"}, {-7.12, "-7.12"}, {-7.123, "-7.12"}, {12.3456, "12.35"},
        {2.999, "3"},   {0, "0"}, {-0.004, "0"},    {0.004, "0"},      {-1.5e-9, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(written(value), text) << value;
}

// "-7.12", not the seventeen digits of the double nearest to it, and "3", not "3.0".
std::string figure(int hundredths) {
    const int size = std::abs(hundredths);
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(size / 100);
    if (size % 100 != 0)
        text += "." + std::to_string(size % 100 / 10) + (size % 10 ? std::to_string(size % 10) : "");
    return text;
}

TEST(JsonDecibels, EveryHundredthIsWrittenInItsShortestForm) {
    for (int hundredths = -9999; hundredths <= 9999; ++hundredths)
        ASSERT_EQ(written(hundredths / 100.0), figure(hundredths)) << hundredths;
}

}  // namespace
