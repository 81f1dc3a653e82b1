/*
 * Hands out selected indices, keeping a position just past the last one returned so no entry comes
 * twice and earlier ones are skipped.
 */
#include "playback/selection_sequence.h"

#include <algorithm>

namespace playback {

std::optional<std::size_t> SelectionSequence::next() {
    const std::size_t end = std::min(count_at_start_, list_.size());
    for (const std::size_t index : list_.selected_indices()) {
        if (index < position_) continue;
        if (index >= end) break;
        position_ = index + 1;
        return index;
    }
    position_ = end;
    return std::nullopt;
}

}  // namespace playback
