/*
 * Splits output into lines while it arrives in pieces. after_cr_ carries across feeds, so "a\r"
 * followed by "\nb" yields "a" once, and finish() later returns "b".
 */
#include "tags/output_lines.h"

namespace tags {

std::vector<std::string> OutputLines::feed(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const char c : bytes) {
        const bool lf_of_crlf = c == '\n' && after_cr_;
        after_cr_ = c == '\r';
        if (lf_of_crlf) continue;
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(partial_));
            partial_.clear();
        } else {
            partial_ += c;
        }
    }
    return lines;
}

std::optional<std::string> OutputLines::finish() {
    after_cr_ = false;
    if (partial_.empty()) return std::nullopt;
    std::string last = std::move(partial_);
    partial_.clear();
    return last;
}

}  // namespace tags
