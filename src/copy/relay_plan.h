#pragma once
// Which folders a pass re-lays and in what order, known before it starts: on
// a medium that keeps entries in the order they are made, each folder that
// held entries before the pass and gets a new entry from it, a new, replaced
// or moved song or a folder the pass makes for its songs.

#include <set>
#include <string>
#include <vector>

#include "copy/copy_plan.h"

namespace copy {

// The folders, in the order the plan first writes into them; none where the
// medium keeps no order.
std::vector<std::string> folders_to_relay(const CopyPlan& plan);

// The folders inside the target that the plan's copies go into, or lie in,
// and that are not there yet: those the pass makes.
std::set<std::string> folders_not_there(const CopyPlan& plan);

// The folder that gets a new entry when a copy goes into `folder`: `folder`
// itself, or, when it is one the pass makes (in `made`), the nearest folder
// above it that the pass does not make.
std::string folder_getting_entry(std::string folder, const std::set<std::string>& made);

// What a re-lay of `folder` puts first: the folders in it that hold entries
// of `placed`, in the order the list first names them, then the entries'
// files in it in list order.
std::vector<std::string> relay_names(const std::vector<Placement>& placed, const std::string& folder);

}  // namespace copy
