#pragma once
// The tag layer's error box on the console: the message on standard error.

#include <ostream>
#include <string_view>

#include "seams/error_reporter.h"

namespace cli {

class StreamErrorReporter : public seams::ErrorReporter {
public:
    explicit StreamErrorReporter(std::ostream& err) : err_(err) {}
    void report(std::string_view text) override { err_ << "Error: " << text << "\n"; }

private:
    std::ostream& err_;
};

}  // namespace cli
