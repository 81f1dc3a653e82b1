#pragma once
// The order in which names and paths are listed: alphabetical without regard
// to letter case, the way Windows' own file system returns a folder's entries,
// so results are the same on every machine. Only ASCII letters are folded
// (to capitals, so "_" comes after the letters); other bytes compare as they
// are. Names that differ only in case keep a fixed order by their bytes.

#include <string_view>

namespace platform {

bool name_comes_before(std::string_view a, std::string_view b);

}  // namespace platform
