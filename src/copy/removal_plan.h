#pragma once
// What a pass that keeps the target in step with the list removes: the songs
// a pass made there whose source left the list, still as they were made and
// at no place this pass uses (names compared as the target compares them);
// their album art once no song of ours is left beside it; the folders a pass
// made once they are empty. Nothing else.

#include "copy/copy_plan.h"
#include "copy/target_record.h"
#include "seams/dialogs.h"

namespace copy {

Removals plan_removals(const CopyPlan& plan, const TargetRecord& record);

// Asks whether the `songs` that left the list are to be removed (and the
// copy made); false without asking when there are none.
bool removals_agreed(seams::Dialogs& dialogs, std::size_t songs);

}  // namespace copy
