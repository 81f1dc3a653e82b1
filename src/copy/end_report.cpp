/*
 * Counts a finished pass's report by outcome and judges it. written and on_target group outcomes,
 * end_counts walks the entries once for the tallies, and complete and has_problems both scan the
 * entries for songs that did not arrive whole before looking at the report's pass-wide flags and
 * error texts.
 */
#include "copy/end_report.h"

#include <algorithm>

namespace copy {

bool written(EntryOutcome outcome) {
    return outcome == EntryOutcome::Copied || outcome == EntryOutcome::Replaced;
}

bool on_target(EntryOutcome outcome) {
    // Moved, Exists and OwnCopy leave a copy there without this pass writing one.
    return written(outcome) || outcome == EntryOutcome::Moved || outcome == EntryOutcome::Exists ||
           outcome == EntryOutcome::OwnCopy;
}

EndCounts end_counts(const CopyReport& report) {
    EndCounts counts;
    for (const EntryReport& entry : report.entries) {
        if (written(entry.outcome)) {
            ++counts.copied;
            // Conversion and gain are counted only among written entries; a moved or existing copy
            // carrying them adds nothing here.
            counts.converted += entry.converted ? 1 : 0;
            counts.gained += entry.gain_db ? 1 : 0;
        }
        counts.moved += entry.outcome == EntryOutcome::Moved ? 1 : 0;
        // Exists and OwnCopy both count as already there; the bool adds as 0 or 1.
        counts.already_there +=
            entry.outcome == EntryOutcome::Exists || entry.outcome == EntryOutcome::OwnCopy;
        counts.failed += entry.outcome == EntryOutcome::Failed ? 1 : 0;
        counts.left_out += entry.outcome == EntryOutcome::LeftOut ? 1 : 0;
        // Damage counts whatever the outcome, so a damaged song may also count as copied or
        // failed.
        counts.damaged += entry.damage ? 1 : 0;
    }
    // Removals and kept changes come from their own lists, not from the entries.
    counts.removed = report.removed.size();
    counts.kept_changed = report.kept_changed.size();
    return counts;
}

namespace {

// Whether a song did not arrive whole (failed, damaged, left out) or an entry ended as `also`.
bool any_short(const CopyReport& report, EntryOutcome also) {
    // complete passes Cancelled as `also`, has_problems passes Differs, so the two tests differ
    // only in that one outcome besides the flags.
    return std::any_of(report.entries.begin(), report.entries.end(), [also](const EntryReport& entry) {
        return entry.damage || entry.outcome == EntryOutcome::Failed ||
               entry.outcome == EntryOutcome::LeftOut || entry.outcome == also;
    });
}

}  // namespace

bool complete(const CopyReport& report) {
    // A cancelled entry makes the pass incomplete but is no problem; short of space is a problem
    // but leaves the pass complete unless entries were left out.
    return !any_short(report, EntryOutcome::Cancelled) && !report.broken && !report.target_gone;
}

bool has_problems(const CopyReport& report) {
    // Every failure text is tested by being non-empty, so an error kept as an empty string goes
    // unseen.
    return any_short(report, EntryOutcome::Differs) || report.target_gone || report.short_of_space ||
           !report.playlist_error.empty() || !report.error_list_error.empty() ||
           !report.flush_error.empty() || !report.verify.mismatched.empty() ||
           !report.verify.failed.empty() || !report.removal_failures.empty() ||
           !report.relay_failures.empty() || !report.record_error.empty();
}

}  // namespace copy
