#pragma once
// Why a copy does not start while entries of the target wait where an
// earlier re-lay put them: each text names where they wait and how they come
// back, so that the person never has to look for them.

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace copy {

// The journal could not be trusted (and was set aside when `set_aside`);
// nothing was moved.
std::string untrusted_journal_text(const std::string& target, bool set_aside);

// Following the journal failed with `error`, and it stays for the next copy.
std::string unfinished_relay_text(const std::string& target, std::error_code error);

// Entries that waited in the work folder without a journal and could not be
// put back into the target: each name and why.
std::string entries_kept_waiting_text(const std::string& target,
                                      const std::vector<std::pair<std::string, std::error_code>>& kept);

}  // namespace copy
