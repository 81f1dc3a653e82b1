/*
 * Checks the code-page helpers on raw byte strings: is_valid_utf8 against well-formed and
 * malformed sequences, to_utf8 converting CP1252 input with a replacement character for bytes the
 * code page does not define, and from_utf8 writing a question mark where CP1252 has no equivalent
 * character.
 */
#include "platform/code_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePages, RecognisesValidUtf8) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain ascii", true},
        {"Beyonc\xC3\xA9", true},
        {"\xE2\x82\xAC and \xF0\x9F\x8E\xB5", true},
        {"Beyonc\xE9", false},          // Windows-1252 e acute
        {"\xC3", false},                // cut off
        {"\xC0\xAF", false},            // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // beyond U+10FFFF
    };
    // Each failure message includes the case's bytes, so a broken case can be told from the
    // others.
    for (const auto& c : cases) EXPECT_EQ(platform::is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(CodePages, ConvertsWindows1252AndMarksBytesItCannotRead) {
    EXPECT_EQ(platform::to_utf8("Beyonc\xE9 \x80", "CP1252"), "Beyonc\xC3\xA9 \xE2\x82\xAC");
    // 0x81 is undefined in Windows-1252: replaced, and the rest still converted.
    EXPECT_EQ(platform::to_utf8("a\x81" "b", "CP1252"), "a\xEF\xBF\xBD" "b");
}

TEST(CodePages, WritesQuestionMarksForCharactersTheCodePageLacks) {
    EXPECT_EQ(platform::from_utf8("Beyonc\xC3\xA9 \xE6\x97\xA5", "CP1252"), "Beyonc\xE9 ?");
    // A sequence cut short in the input also becomes a single question mark, and the bytes after
    // it are still converted.
    EXPECT_EQ(platform::from_utf8("bad \xC3 byte", "CP1252"), "bad ? byte");
}

}  // namespace
