#pragma once
// What the window would show in a box, on the console: each message on
// standard error, ending with its own line end, never mixed into the output.

#include <ostream>
#include <string_view>

namespace cli {

// A box's "\r\n" line breaks become the console's "\n".
inline void print_message(std::ostream& err, std::string_view text) {
    std::size_t line_break;
    while ((line_break = text.find("\r\n")) != std::string_view::npos) {
        err << text.substr(0, line_break) << "\n";
        text.remove_prefix(line_break + 2);
    }
    err << text << "\n";
}

}  // namespace cli
