#pragma once
// What a re-lay takes of a medium that keeps a folder's entries in slots of
// 32 bytes, one after another (FAT, exFAT): the slots of each name, the gap
// fillers the target's own re-lay makes, and the room its new entries need.

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "devices/target_rules.h"

namespace copy {

// Directory slots `name` takes: exFAT writes two entries and one for each 15
// characters; FAT a short entry and one long-name entry for each 13
// characters (none for a plain upper-case 8.3 name, such as the fillers').
std::size_t slots_of(std::string_view name, devices::EntryOrder medium);

// The fewest slots any name takes, which is what a filler takes.
std::size_t fewest_slots(devices::EntryOrder medium);

// Slots the names take together.
std::size_t slots_of(const std::vector<std::string>& names, devices::EntryOrder medium);

// Gap fillers the target's re-lay makes: enough to fill every gap the moved
// entries can leave in front of the work folder's own entry.
std::size_t fillers_needed(const std::vector<std::string>& order, devices::EntryOrder medium);

// The most fillers a re-lay of these names makes on any medium: a bound for
// what a journal read from a medium may ask for.
std::size_t most_fillers(const std::vector<std::string>& order);

// Whether the file system that holds `target` has room for what a re-lay
// writes: its journal of `journal_bytes`, `new_folder_slots` directory
// entries in a folder it makes (the holding or rebuilt folder) and
// `growth_slots` more in folders that may have to grow, each rounded up to
// whole clusters. Fails with RelayError::NoRoom; where the free space cannot
// be asked, nothing is refused.
std::error_code room_for_relay(const std::string& target, std::size_t journal_bytes,
                               std::size_t new_folder_slots, std::size_t growth_slots);

}  // namespace copy
