/*
 * Hands out a text's lines one per call: rest_ holds the unread text, ended_ latches the end, and
 * cleaned_ buffers a line stripped of lone CRs, so a returned view may be invalidated by the next
 * call.
 */
#include "playlists/text_lines.h"

namespace playlists {

std::optional<std::string_view> TextLines::next() {
    // Once the text is empty or a line starts with Ctrl+Z, the end is latched and every later call
    // also returns nothing.
    if (ended_ || rest_.empty() || rest_.front() == '\x1A') {
        ended_ = true;
        return std::nullopt;
    }
    const std::size_t lf = rest_.find('\n');
    std::string_view line = rest_.substr(0, lf);
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    if (line.ends_with('\r') && lf != std::string_view::npos) line.remove_suffix(1);
    if (line.find('\r') == std::string_view::npos) return line;
    cleaned_.clear();
    for (char c : line)
        if (c != '\r') cleaned_ += c;
    return std::string_view(cleaned_);
}

}  // namespace playlists
