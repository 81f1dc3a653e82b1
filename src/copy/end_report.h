#pragma once
// What a pass came to, counted and judged once for every front end: the
// window's end box, the console's report and its exit code.

#include <cstddef>

#include "copy/copy_report.h"

namespace copy {

struct EndCounts {
    std::size_t copied = 0;     // written by this pass (replacements too, moves not)
    std::size_t converted = 0;  // of those, converted for the device
    std::size_t gained = 0;     // of those, matched in loudness
    std::size_t moved = 0;
    std::size_t already_there = 0;  // found there (the song's own file too)
    std::size_t removed = 0;
    std::size_t kept_changed = 0;
    std::size_t failed = 0;
    std::size_t damaged = 0;
    std::size_t left_out = 0;  // did not fit
};

EndCounts end_counts(const CopyReport& report);

// Written by this pass: a new copy, or one over a different file.
bool written(EntryOutcome outcome);

// Whether an entry with `outcome` has its copy on the target once the pass is over.
bool on_target(EntryOutcome outcome);

// Every song arrived whole: none failed, was damaged, left out or skipped by
// a break, and the target stayed there to the end.
bool complete(const CopyReport& report);

// Whether anything went wrong that the user did not ask for (a break is
// asked for): a song that did not arrive whole, a different file kept under
// a song's name, or a playlist, error.txt, flush, read-back, removal,
// re-lay or record that failed.
bool has_problems(const CopyReport& report);

}  // namespace copy
