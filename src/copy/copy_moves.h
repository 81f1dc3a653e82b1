#pragma once
// The moves of a pass, done before anything is copied: each copy an earlier
// pass made that the plan moves is renamed to its new place on the target,
// reached without following a link, only while it is still as that pass
// made it and only when nothing lies at its new place. A rename on one file
// system leaves the song at the old place or the new one, whatever stops
// the pass.

#include <stop_token>
#include <string>
#include <vector>

#include "copy/pass_record.h"
#include "copy/planned_action.h"

namespace copy {

// For each of `placed` (the plan's entries as the pass places them): whether
// its copy was moved. One whose move failed or was not tried (after a stop)
// is copied instead.
std::vector<bool> move_copies(const std::string& target, const std::vector<Placement>& placed,
                              const PassRecord& record, std::stop_token stop);

}  // namespace copy
