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

// Shows nothing: for a reading whose failure the caller tells in its own way
// (a copy without a tag it could not read, a song that gets no gain).
class SilentErrorReporter : public ErrorReporter {
public:
    void report(std::string_view) override {}
};

}  // namespace seams
