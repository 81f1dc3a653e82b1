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
// ends a re-lay that a kill or a pulled stick interrupted; nothing ever
// leaves the target, and nothing is replaced.

#include <string>
#include <system_error>
#include <vector>

#include "devices/target_rules.h"

namespace copy {

// The order a re-laid folder gets: the pass's songs the folder holds (names
// in `present`), in list order and each once, then every other entry of
// `present` in its order there.
std::vector<std::string> relay_order(const std::vector<std::string>& ours, const std::vector<std::string>& present);

// Whether `folder` holds anything but the pass's own work folder.
bool holds_entries(const std::string& target, const std::string& folder);

// Re-lays `folder` (the target or a folder inside it) so that its entries
// stand in relay_order(`ours`, what it holds).
std::error_code relay_folder(const std::string& target, const std::string& folder,
                             const std::vector<std::string>& ours, devices::EntryOrder medium);

// Ends a re-lay that an ended pass left unfinished, from its journal; does
// nothing when there is none. The front ends call it before they plan, so the
// plan sees every entry in its folder.
std::error_code finish_interrupted_relay(const std::string& target);

// Why a copy does not start when that fails.
std::string interrupted_relay_text(std::error_code error);

}  // namespace copy
