#pragma once
#include <string_view>

namespace seams {

// The tag layer's box for an unexpected failure: shown, then the operation
// returns its result code and the program goes on.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(std::string_view text) = 0;
};

}  // namespace seams
