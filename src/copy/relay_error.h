#pragma once
// Why a re-lay did not put a folder in order. A pass reports it beside the
// folder's path, so each text says what became of the folder's entries.

#include <system_error>
#include <type_traits>

namespace copy {

enum class RelayError {
    // An earlier re-lay of the target is not finished: its journal, or
    // entries waiting in the work folder, are still there.
    Unfinished = 1,
    // The medium has no room for the folder entries the re-lay makes.
    NoRoom,
    // The re-lay failed and could not be undone: entries wait in the work
    // folder (the target's own) or in the hidden folder beside the folder.
    EntriesWaitInWorkFolder,
    EntriesWaitBeside,
};

std::error_code make_error_code(RelayError error);

}  // namespace copy

template <>
struct std::is_error_code_enum<copy::RelayError> : std::true_type {};
