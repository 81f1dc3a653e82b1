#pragma once
// What the target device cannot read of a plan, told before the first file moves.

#include <string>
#include <vector>

#include "copy/copy_plan.h"
#include "devices/folder_limits.h"

namespace copy {

// How the plan's copies fill the target: every level of every folder (also
// the levels a chain makes on the way), the files each folder gets.
devices::TargetShape target_shape(const CopyPlan& plan);

// One sentence per limit of the plan's device that its copies go beyond.
std::vector<std::string> limit_problems(const CopyPlan& plan);

}  // namespace copy
