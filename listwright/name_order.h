#pragma once
#include <string_view>

// The order in which Windows' own file system returns the entries of a folder:
// by name without regard to letter case. Names that differ only in case (possible
// here, not there) follow their bytes, so the order is the same on every run.
bool name_comes_before(std::string_view a, std::string_view b);
