#pragma once
// What a pass that keeps the target in step with the list removes: the songs
// a pass made there whose source left the list, still as they were made and
// at no place this pass uses (names compared as the target compares them);
// their album art once no song of ours is left beside it; the folders a pass
// made once they are empty. Nothing else. A copy the plan moves leaves its
// place too, but is no song that left the list.

#include "copy/copy_plan.h"
#include "copy/target_record.h"
#include "seams/dialogs.h"

namespace copy {

// What the removals take: everything above, or with SongsStay only what the
// plan's moves leave behind (album art and folders no song of ours keeps),
// for a pass told to keep the songs that left the list.
enum class RemovalScope { LeftTheList, SongsStay };

Removals plan_removals(const CopyPlan& plan, const TargetRecord& record,
                       RemovalScope scope = RemovalScope::LeftTheList);

// Asks whether the songs that left the list are to be removed (and the copy
// made), naming the first of them; false without asking when there are none.
bool removals_agreed(seams::Dialogs& dialogs, const Removals& removals);

}  // namespace copy
