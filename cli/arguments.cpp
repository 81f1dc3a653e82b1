/*
 * Splits a command's words in one left-to-right pass into positional words, valued options and
 * flags, and resolves the application folder from --app-dir.
 */
#include "arguments.h"

#include "command.h"
#include "platform/executable_path.h"

namespace cli {

Arguments parse_arguments(const std::vector<std::string>& args, const std::set<std::string>& value_options,
                          const std::set<std::string>& flag_options) {
    Arguments parsed;
    bool only_positional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A word without a leading "--" is positional, including single-dash words such as "-x".
        // After "--", every word is positional, even "--json".
        if (only_positional || !word.starts_with("--")) {
            parsed.positional.push_back(word);
        } else if (word == "--") {
            only_positional = true;
        } else if (value_options.count(word) != 0) {
            if (i + 1 >= args.size()) throw UsageError(word + " needs a value");
            // The value is the next word and is consumed. A repeated option keeps its last value.
            parsed.options[word] = args[++i];
        } else if (flag_options.count(word) != 0) {
            parsed.flags.insert(word);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
    return parsed;
}

std::filesystem::path app_dir_option(const Arguments& parsed) {
    const auto it = parsed.options.find("--app-dir");
    // Without --app-dir, the folder of the running executable is used.
    if (it == parsed.options.end()) return platform::executable_path().parent_path();
    if (!std::filesystem::is_directory(it->second)) throw CommandFailure("no such folder: " + it->second);
    return it->second;
}

}  // namespace cli
