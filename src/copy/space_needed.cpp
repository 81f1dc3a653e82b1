#include "copy/space_needed.h"

#include "platform/file_copy.h"

namespace copy {

SpaceFigures space_figures(const CopyPlan& plan) {
    SpaceFigures space;
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.action != PlannedAction::Copy && entry.action != PlannedAction::Replace) continue;
        space.needed += platform::size_of_file(entry.source).value_or(0);
    }
    if (!plan.target.empty()) space.free = platform::free_space(plan.target);
    return space;
}

bool needs_more_than_free(const SpaceFigures& space) {
    return space.free && space.needed > *space.free;
}

}  // namespace copy
