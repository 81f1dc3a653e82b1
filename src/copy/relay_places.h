#pragma once
// Where a re-lay keeps what is under way: its journal and the target's own
// entries in the work folder, and a folder being rebuilt beside the folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "copy/work_folder.h"

namespace copy {

// The hidden folder a folder inside the target is rebuilt as, beside it.
inline constexpr std::string_view rebuilt_folder_name = ".trackferry-relay";

// Where the target's own entries wait while its gaps are filled, in the work folder.
inline constexpr std::string_view holding_folder_name = "relay";

inline std::filesystem::path holding_folder_of(const std::string& target) {
    return work_folder_of(target) / holding_folder_name;
}

inline std::filesystem::path relay_journal_of(const std::string& target) {
    return work_folder_of(target) / "relay.journal";
}

// Where a journal that cannot be trusted is set aside, for whoever looks.
inline std::filesystem::path set_aside_journal_of(const std::string& target) {
    return work_folder_of(target) / "relay.journal.bad";
}

}  // namespace copy
