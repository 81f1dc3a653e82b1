#pragma once
// Which folders a pass re-lays, known before it starts: on a medium that
// keeps entries in the order they are made, each folder that held entries
// before the pass and gets a new, replaced or moved song from it.

#include <string>
#include <vector>

#include "copy/copy_plan.h"

namespace copy {

// The folders, in the order the plan first writes into them; none where the
// medium keeps no order.
std::vector<std::string> folders_to_relay(const CopyPlan& plan);

}  // namespace copy
