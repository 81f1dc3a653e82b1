#pragma once
// What a device cannot read of a plan: folders nested deeper than it looks,
// more files or folders than it counts. The plan already spreads a folder
// that holds too many files over sibling folders; these limits it cannot
// meet, so the user hears of them before the first file moves.

#include <string>
#include <vector>

#include "copy/copy_plan.h"
#include "seams/dialogs.h"

namespace copy {

// One sentence per limit the plan goes beyond; none when the device reads it all.
std::vector<std::string> limit_problems(const CopyPlan& plan);

// The question asked before copying: the problems, then whether to copy anyway.
std::string limits_question_text(const std::vector<std::string>& problems);

// Asks, when the device cannot read all of a plan (its limit_problems),
// whether to copy anyway ("Copy anyway" / "Break"); true when there is
// nothing to ask.
bool copy_despite_limits(const std::vector<std::string>& problems, seams::Dialogs& dialogs);

}  // namespace copy
