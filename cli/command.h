#pragma once
// A command of the `trackferry` console front end. Each command lives in its
// own file and registers itself, so adding one touches nothing else.

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Every command's exit codes, so a script can tell a wrong call from a failure.
inline constexpr int exit_done = 0;
inline constexpr int exit_usage = 2;   // the command line is wrong: nothing was done
inline constexpr int exit_failed = 3;  // the command ran, but a file, the medium or a peer failed

// A failure that stops a command: a file or folder it names is missing or
// unreadable, the medium or a peer failed. Ends the command with exit_failed.
struct CommandFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    std::string_view help;     // full text for `trackferry NAME --help`
    // Returns the exit code; bad arguments throw UsageError, a failure that
    // stops the command throws CommandFailure.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<const Command*>& commands();

struct RegisterCommand {
    explicit RegisterCommand(const Command& command);
};

}  // namespace cli
