/*
 * Checks that format_text fills %d and %s from a list of typed arguments and turns %% into a
 * single %, and that it throws FormatError when a pattern's placeholders do not match its
 * arguments.
 */
#include "texts/text_format.h"

#include <gtest/gtest.h>

namespace {

using texts::format_text;

TEST(TextFormat, FillsNumbersAndTexts) {
    EXPECT_EQ(format_text("Altogether : %d songs", {std::int64_t{3}}), "Altogether : 3 songs");
    EXPECT_EQ(format_text("Your: %s is greater as %s.", {std::string_view("2.06"), std::string_view("2.05")}),
              "Your: 2.06 is greater as 2.05.");
    EXPECT_EQ(format_text("100%% done", {}), "100% done");
}

TEST(TextFormat, PatternThatDoesNotFitItsArgumentsIsAnError) {
    // Translators write these patterns; none of them may crash the program.
    const char* bad_patterns[] = {"%s songs", "%d and %d", "%x", "trailing %"};
    // Each pattern gets one integer. %s wants text, "%d and %d" wants two numbers, %x is not
    // accepted, and a trailing % has nothing after it.
    for (const char* pattern : bad_patterns)
        EXPECT_THROW(format_text(pattern, {std::int64_t{1}}), texts::FormatError) << pattern;
}

}  // namespace
