#pragma once
// What a pass does for one entry, decided when the entry's name is reserved.

#include <optional>
#include <string>

namespace copy {

enum class PlannedAction {
    Copy,          // copied to its destination
    Move,          // the copy an earlier pass made elsewhere on the target (`from`) is moved there
    AlreadyThere,  // the target holds this source's copy there already: it stays, its line names it
    Differs,       // the target holds a different file there: it stays, the entry is skipped (and told)
    Replace,       // the target holds a different file there: a fresh copy replaces it
    Repeat,        // the same source was planned to that destination before: that copy serves this line too
    OwnCopy,       // the destination is the source's own file (the target is its folder): never touched
    LineOnly,      // nothing is copied, only its line is written (a playlist of the list itself)
    Refused,       // nothing at all is done for it
};

// Where an entry goes: what happens to it, the file it goes to (empty for
// LineOnly and Refused), and the playlist line that names that file (none
// when the pass writes no playlist, or the line would not fit on one line).
struct Placement {
    PlannedAction action = PlannedAction::Copy;
    std::string destination = {};
    std::optional<std::string> line = {};
    std::string from = {};  // Move: where the copy lies now

    bool operator==(const Placement&) const = default;
};

// Whether the entry's destination holds its copy once the pass is done.
constexpr bool leaves_a_file(PlannedAction action) {
    return action == PlannedAction::Copy || action == PlannedAction::Move ||
           action == PlannedAction::AlreadyThere || action == PlannedAction::Replace ||
           action == PlannedAction::OwnCopy;
}

// Whether the pass writes the entry's copy.
constexpr bool writes_a_copy(PlannedAction action) {
    return action == PlannedAction::Copy || action == PlannedAction::Replace;
}

// Whether the entry's copy takes a new place in its folder (which then may
// have to be put in the list's order again).
constexpr bool arrives(PlannedAction action) {
    return writes_a_copy(action) || action == PlannedAction::Move;
}

}  // namespace copy
