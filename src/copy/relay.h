#pragma once
// Putting a folder's entries in the list's order on a medium that keeps them
// where they were made (FAT, exFAT), which is the order car stereos and most
// players play a folder in. An entry made in a folder takes the first free
// run of its slots that fits, so a folder that already held entries gets new
// songs wherever a gap is; after the copies, such a folder is re-laid, by
// renames only:
// - a folder inside the target is rebuilt as a new hidden sibling, which
//   receives the entries in order and then takes the folder's name;
// - the target itself cannot be renamed: its entries are moved into the work
//   folder and back in order, after the gaps in front of the work folder's
//   own entry are filled, so that nothing moved back lands in one.
// A journal in the work folder says what is under way, so that the next pass
// ends a re-lay that a kill or a pulled stick interrupted. Nothing ever
// leaves the target, nothing is replaced, and a re-lay that fails half way
// is undone: no entry stays hidden while it reports success.

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "devices/target_rules.h"

namespace copy {

// The order a re-laid folder gets: the pass's entries the folder holds
// (names in `present`), in the order given and each once, then every other
// entry of `present` by name.
std::vector<std::string> relay_order(const std::vector<std::string>& ours,
                                     const std::vector<std::string>& present);

// Whether `folder` holds anything but the pass's own work folder.
bool holds_entries(const std::string& target, const std::string& folder);

// Re-lays `folder` (the target or a folder inside it) so that its entries
// stand in relay_order(`ours`, what it holds). Fails before it moves
// anything when the work folder is no real folder
// (work_folder_refused_error()), an earlier re-lay is unfinished or the
// medium has no room for the entries it makes (RelayError); fails after
// undoing what it did otherwise, or says where entries wait when that
// failed too (RelayError; the journal stays for the next pass).
std::error_code relay_folder(const std::string& target, const std::string& folder,
                             const std::vector<std::string>& ours, devices::EntryOrder medium);

// Ends a re-lay that an ended pass left unfinished, from its journal, or
// puts back entries that wait without one. The front ends call it before
// they plan, so the plan sees every entry in its folder. Returns why a copy
// must not start (naming where entries wait and how they come back), or
// nothing. A journal that cannot be trusted is set aside, and nothing moves.
std::optional<std::string> finish_interrupted_relay(const std::string& target);

}  // namespace copy
