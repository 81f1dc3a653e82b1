// trackferry: the program's logic from the console, for scripting and checks.
#include <iostream>

#include "texts/version.h"
#include "arguments.h"
#include "command.h"

namespace cli {
namespace {

// A function-local static, so RegisterCommand objects in other files can add to it during static
// initialization, whatever order those files initialize in.
std::vector<const Command*>& registry() {
    static std::vector<const Command*> all;
    return all;
}

void print_overview(std::ostream& out) {
    out << "Usage: trackferry COMMAND [ARGUMENTS]\n"
           "       trackferry --version\n"
           "       trackferry COMMAND --help\n\nCommands:\n";
    // Commands are listed in the order their registrations ran.
    for (const Command* c : commands()) out << "  " << c->name << "\t" << c->summary << "\n";
    out << "\nExit codes: 0 done; 2 bad arguments (nothing was done); 3 the command ran,\n"
           "but a file, the medium or a peer failed.\n";
}

}  // namespace

const std::vector<const Command*>& commands() { return registry(); }

// Only the address is kept, so the registered Command must outlive every later use of commands().
RegisterCommand::RegisterCommand(const Command& command) { registry().push_back(&command); }

}  // namespace cli

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments the overview goes to standard error as a usage error; an explicit --help
    // prints it to standard output and returns 0.
    if (args.empty()) {
        cli::print_overview(std::cerr);
        return cli::exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        cli::print_overview(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "trackferry " << texts::version_text << "\n";
        return 0;
    }
    for (const cli::Command* command : cli::commands()) {
        if (command->name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // A --help or -h anywhere after the command name wins over every other argument, and the
        // command does not run.
        for (const auto& word : rest) {
            if (word == "--help" || word == "-h") {
                std::cout << command->help;
                return cli::exit_done;
            }
        }
        try {
            return command->run(rest, std::cout, std::cerr);
        } catch (const cli::UsageError& e) {
            std::cerr << "trackferry " << command->name << ": " << e.what() << "\n"
                      << "Try 'trackferry " << command->name << " --help'.\n";
            return cli::exit_usage;
        } catch (const std::exception& e) {
            // CommandFailure, or a failure of a file or the medium deep in the work.
            std::cerr << "trackferry " << command->name << ": " << e.what() << "\n";
            return cli::exit_failed;
        }
    }
    // Reached only when no registered command name equals the first word.
    std::cerr << "trackferry: unknown command '" << args[0] << "'\n";
    cli::print_overview(std::cerr);
    return cli::exit_usage;
}
