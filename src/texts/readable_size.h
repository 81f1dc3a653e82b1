#pragma once
// A size in bytes as people read it in a sentence: "820 MB", "1.4 GB".

#include <cstdint>
#include <string>
#include <string_view>

namespace texts {

// Whole bytes below 1 KB; else the largest unit of 1024 (KB, MB, GB, TB, PB,
// EB, as the totals count their "MB") that keeps the number at least 1, with
// one decimal below 100 and none from there, so that two sizes side by side
// stay told apart. The decimal separator is the user's.
std::string readable_size(std::int64_t bytes, std::string_view decimal_separator = ".");

}  // namespace texts
