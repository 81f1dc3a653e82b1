#pragma once
// A command of the `trackferry` console front end. Each command lives in its
// own file and registers itself, so adding one touches nothing else.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    std::string_view help;     // full text for `trackferry NAME --help`
    // Returns the exit code; bad arguments throw UsageError.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<const Command*>& commands();

struct RegisterCommand {
    explicit RegisterCommand(const Command& command);
};

}  // namespace cli
