/*
 * Decides before the first copy whether the planned copies fit on the target. space_figures adds
 * up the expected size of every copy or replacement, asks the target's free space and takes the
 * bytes the removals free. needs_more_than_free compares these figures, and copy_what_fits_agreed
 * asks the user to go on with what fits. room_after_copies reserves separate room for what a
 * copy-what-fits pass writes afterwards.
 */
#include "copy/space_needed.h"

#include "copy/target_record.h"
#include "copy/work_folder.h"
#include "platform/cluster_size.h"
#include "platform/file_copy.h"
#include "texts/readable_size.h"
#include "texts/text_format.h"

namespace copy {

SpaceFigures space_figures(const CopyPlan& plan) {
    SpaceFigures space;
    for (const PlannedEntry& entry : plan.entries) {
        // Only copies and replacements write new bytes. An entry whose size cannot be foreseen
        // counts as zero.
        if (entry.action != PlannedAction::Copy && entry.action != PlannedAction::Replace) continue;
        space.needed += expected_copy_size(entry.source, entry.recipe).value_or(0);
    }
    // With no target, free stays empty, and needs_more_than_free then answers false.
    if (!plan.target.empty()) space.free = platform::free_space(plan.target);
    space.freed = plan.removals.frees;
    return space;
}

std::int64_t room_after_copies(const CopyPlan& plan) {
    if (plan.target.empty()) return 0;
    const std::int64_t cluster = platform::cluster_size(plan.target);
    // This always adds a whole cluster, even to an exact multiple. With 4096-byte clusters, 100
    // bytes give 4096, 4096 give 8192 and 0 give 4096.
    const auto clusters = [cluster](std::int64_t bytes) { return (bytes / cluster + 1) * cluster; };
    // What a playlist line, a record entry or a journal entry takes for an
    // entry at most: its names and a few figures.
    std::int64_t per_entries = 0;
    for (const PlannedEntry& entry : plan.entries)
        per_entries += static_cast<std::int64_t>(entry.destination.size() + entry.source.size()) + 64;
    const std::int64_t earlier_record =
        platform::size_of_file(work_folder_of(plan.target) / std::string(record_file_name)).value_or(0);
    constexpr int folders = 4;  // the one entries wait in, and the folders that may grow
    // These are the playlist, the record (which also carries the earlier record's size), the
    // journal and four folders. With per_entries 1000, no earlier record and 4096-byte clusters,
    // this gives 3×4096 + 4×4096 = 28672.
    return clusters(per_entries) + clusters(per_entries + earlier_record) + clusters(per_entries) +
           folders * clusters(per_entries);
}

bool needs_more_than_free(const SpaceFigures& space) {
    // An unknown free space is never judged too small.
    return space.free && space.needed > *space.free + space.freed;
}

bool copy_what_fits_agreed(seams::Dialogs& dialogs, const SpaceFigures& space,
                           std::string_view decimal_separator) {
    const std::string needed = texts::readable_size(space.needed, decimal_separator);
    // When free space is unknown, only the freed bytes are shown.
    const std::string free = texts::readable_size(space.free.value_or(0) + space.freed, decimal_separator);
    const std::string question =
        texts::format_text("The copies need %s, the target has %s free. Copy what fits?",
                           {std::string_view(needed), std::string_view(free)});
    return dialogs.message_box(question, "Description", seams::MessageIcon::Question,
                               seams::MessageButtons::YesNo) == seams::MessageAnswer::Yes;
}

}  // namespace copy
