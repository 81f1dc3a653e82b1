/*
 * Fits 64-bit byte counts into the int range of a progress bar.
 */
#include "copy/copy_display.h"

#include <algorithm>
#include <limits>

namespace copy {

BarPosition bar_position(std::int64_t copied, std::int64_t total) {
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    int shift = 0;
    while ((total >> shift) > most) ++shift;
    return {static_cast<int>(total >> shift), static_cast<int>(std::min(copied, total) >> shift)};
}

}  // namespace copy
