#pragma once
// Playlist text, line by line, the way the program has always read its text
// files: a line ends at LF or CR LF, a CR not followed by LF is dropped from
// the line, and a Ctrl+Z (byte 26) at the start of a line ends the text.
// Lines may be of any length.

#include <optional>
#include <string>
#include <string_view>

namespace playlists {

class TextLines {
public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    // The next line, valid until the following call; nothing at the end.
    std::optional<std::string_view> next();

private:
    std::string_view rest_;
    bool ended_ = false;
    std::string cleaned_;  // a line that held lone CRs, without them
};

}  // namespace playlists
