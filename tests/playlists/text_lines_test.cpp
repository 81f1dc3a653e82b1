#include "playlists/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace playlists {
namespace {

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    TextLines reader(text);
    while (auto line = reader.next()) lines.emplace_back(*line);
    return lines;
}

TEST(TextLines, LineEnds) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\rc\r", {"abc"}},  // a lone CR ends no line and is dropped
        {"a\r\rb\r\n", {"ab"}},
        {"a\n\x1A"
         "b\nc",
         {"a"}},  // Ctrl+Z at the start of a line ends the text
        {"a\x1A"
         "b\nc",
         {"a\x1A"
          "b",
          "c"}},  // elsewhere it is a byte like any other
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace playlists
