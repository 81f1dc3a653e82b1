#pragma once
// A console program's output split into lines while it arrives in pieces:
// a line ends at CR LF, CR or LF, and a break at the very end makes no
// empty last line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tags {

class OutputLines {
public:
    // The lines this piece completes.
    std::vector<std::string> feed(std::string_view bytes);
    // The last line when the output did not end with a line break.
    std::optional<std::string> finish();

private:
    std::string partial_;
    bool after_cr_ = false;  // an LF right behind a CR ends no second line
};

}  // namespace tags
