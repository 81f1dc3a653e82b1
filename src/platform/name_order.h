#pragma once
// The order in which names and paths are listed: alphabetical without regard
// to letter case, the way Windows' own file system returns a folder's entries,
// so results are the same on every machine. Only ASCII letters are folded
// (to capitals, so "_" comes after the letters); other bytes compare as they
// are. Names that differ only in case keep a fixed order by their bytes.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool name_comes_before(std::string_view a, std::string_view b);

// `names` in that order; the same name twice keeps its order. Every name is
// folded once and the sort compares plain bytes: on 100 000 paths with long
// common folders about twice as quick as comparing with name_comes_before.
void sort_by_name(std::vector<std::string>& names);

}  // namespace platform
