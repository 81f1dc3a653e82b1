#pragma once
// Splits a command's arguments into positional words, options with a value
// ("--app-dir DIR") and flags ("--json"), and reads the options several
// commands share: --app-dir here, --list in list_option.h, --json as a flag.

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};

// Throws UsageError for an unknown option or an option without its value.
Arguments parse_arguments(const std::vector<std::string>& args, const std::set<std::string>& value_options,
                          const std::set<std::string>& flag_options);

// The folder given with --app-dir (the folder that holds language.lng and
// HTML.ini), or this program's own folder. Throws CommandFailure when it is not a folder.
std::filesystem::path app_dir_option(const Arguments& parsed);

}  // namespace cli
