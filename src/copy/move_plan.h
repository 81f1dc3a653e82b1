#pragma once
// Our own copies that a changed layout finds at other places on the target:
// a pass moves them to the places its plan gives their songs instead of
// copying the songs again (and removing the old copies).

#include "copy/copy_plan.h"
#include "copy/target_record.h"

namespace copy {

// Turns into a move every copy the plan would make whose source an earlier
// pass copied onto the target already, when the record names that copy, it
// is still as made and holds what this pass would write, and it lies at no
// place the plan uses (names compared as the target compares them). Each
// copy moves once, to the first entry that copies its source.
void plan_moves(CopyPlan& plan, const TargetRecord& record);

}  // namespace copy
