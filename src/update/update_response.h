#pragma once
// What the update service's answer means for the user: the message to show
// and the address to open. The answer is read in memory with the INI rules of
// the language file.

#include <filesystem>
#include <string>
#include <string_view>

namespace update {

struct UpdateOutcome {
    std::string message;          // shown in a plain message box
    std::string address_to_open;  // the download page, or empty: nothing is opened
    bool failed = false;          // the answer held no version: `message` is the update error
};

// The answer's [programdetails] "latestversion" against `own_version`:
// the same text is up to date; otherwise the newer of the two (major number
// first, then minor) decides between the "greater" and the "old version"
// message, and "programurl" is to be opened, but only when it is an http or
// https address. An answer without a version gives the update error.
UpdateOutcome evaluate_response(const std::filesystem::path& app_dir, std::string_view answer,
                                std::string_view own_version);

// The update error followed by " Result: " and what went wrong.
std::string failure_message(const std::filesystem::path& app_dir, std::string_view description);

}  // namespace update
