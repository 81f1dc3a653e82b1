#include "copy/space_needed.h"

#include "platform/file_copy.h"
#include "texts/readable_size.h"
#include "texts/text_format.h"

namespace copy {

SpaceFigures space_figures(const CopyPlan& plan) {
    SpaceFigures space;
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.action != PlannedAction::Copy && entry.action != PlannedAction::Replace) continue;
        space.needed += expected_copy_size(entry.source, entry.recipe).value_or(0);
    }
    if (!plan.target.empty()) space.free = platform::free_space(plan.target);
    space.freed = plan.removals.frees;
    return space;
}

bool needs_more_than_free(const SpaceFigures& space) {
    return space.free && space.needed > *space.free + space.freed;
}

bool copy_what_fits_agreed(seams::Dialogs& dialogs, const SpaceFigures& space,
                           std::string_view decimal_separator) {
    const std::string needed = texts::readable_size(space.needed, decimal_separator);
    const std::string free = texts::readable_size(space.free.value_or(0) + space.freed, decimal_separator);
    const std::string question =
        texts::format_text("The copies need %s, the target has %s free. Copy what fits?",
                           {std::string_view(needed), std::string_view(free)});
    return dialogs.message_box(question, "Description", seams::MessageIcon::Question,
                               seams::MessageButtons::YesNo) == seams::MessageAnswer::Yes;
}

}  // namespace copy
