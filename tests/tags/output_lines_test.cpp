/*
 * Checks that OutputLines splits output fed in pieces into lines at LF, CR and CR LF, counting a
 * CR LF pair split across two feeds as one break. lines_of gathers each feed's complete lines,
 * then whatever finish returns.
 */
#include "tags/output_lines.h"

#include <gtest/gtest.h>

namespace tags {
namespace {

// Lines of an output that arrives in the given pieces.
std::vector<std::string> lines_of(const std::vector<std::string>& pieces) {
    OutputLines splitter;
    std::vector<std::string> lines;
    for (const std::string& piece : pieces)
        for (std::string& line : splitter.feed(piece)) lines.push_back(std::move(line));
    // finish gives a line only when text follows the last break, so "a\nb\n" yields two lines, not
    // a third empty one.
    if (auto last = splitter.finish()) lines.push_back(*last);
    return lines;
}

TEST(OutputLines, LineBreaksOfEveryKindEvenAcrossPieces) {
    const struct {
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {}},
        {{"a\nb\n"}, {"a", "b"}},
        {{"a\r\nb\rc"}, {"a", "b", "c"}},
        {{"a\r", "\nb"}, {"a", "b"}},  // CR LF split between two pieces
        {{"a\r", "\r\n"}, {"a", ""}},
        {{"\n\n"}, {"", ""}},
        {{"par", "tial"}, {"partial"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.pieces), c.lines) << testing::PrintToString(c.pieces);
}

}  // namespace
}  // namespace tags
