#pragma once
// The room a pass needs on its target, known before the first copy: the
// sizes of the copies it will make (what is already there excluded), against
// the space left there.

#include <cstdint>
#include <optional>

#include "copy/copy_plan.h"

namespace copy {

struct SpaceFigures {
    std::int64_t needed = 0;
    std::optional<std::int64_t> free;  // none when the target cannot be asked
};

SpaceFigures space_figures(const CopyPlan& plan);

// Whether the copies need more than the target has free.
bool needs_more_than_free(const SpaceFigures& space);

}  // namespace copy
