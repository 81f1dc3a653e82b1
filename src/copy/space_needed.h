#pragma once
// The room a pass needs on its target, known before the first copy: the
// sizes of the copies it will make (what is already there excluded), against
// the space left there.

#include <cstdint>
#include <optional>
#include <string_view>

#include "copy/copy_plan.h"
#include "seams/dialogs.h"

namespace copy {

struct SpaceFigures {
    std::int64_t needed = 0;
    std::optional<std::int64_t> free;  // none when the target cannot be asked
    std::int64_t freed = 0;             // by what the pass removes before it copies
};

SpaceFigures space_figures(const CopyPlan& plan);

// The room a pass that copies only what fits keeps free for what it writes
// once the copies are made: its playlist, the record of what passes made
// there, and a re-lay of the folders it changed (journal, the folder the
// entries wait in, folders that grow), each in whole clusters. Generous
// rather than tight: a target filled to its last cluster could take none of them.
std::int64_t room_after_copies(const CopyPlan& plan);

// Whether the copies need more than the target has free once the removals are done.
bool needs_more_than_free(const SpaceFigures& space);

// The copies need more than the target has free: asks whether the files that
// fit are to be copied (the others are told after the end) or nothing at all.
bool copy_what_fits_agreed(seams::Dialogs& dialogs, const SpaceFigures& space,
                           std::string_view decimal_separator);

}  // namespace copy
