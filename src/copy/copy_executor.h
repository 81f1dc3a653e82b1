#pragma once
// Carries a copy plan out: the playlist is opened first (a playlist that
// cannot be created stops the pass before anything is made or copied), then
// the removals the plan holds, the folders, the moves of copies earlier
// passes made (and the folders they empty), each copy with its progress and
// break, the album art, "error.txt", the folders put in order, the playlist's
// lines for the copies that are there, the record on the target of what it
// made there, and at the end a flush of the target's file system so that the
// data is on the medium, and where the plan asks, the copies read back from
// it. A target that stops answering ends the pass at once: the entries left
// fail with target_gone_reason, and nothing more is written. It asks and
// shows nothing: what happened goes into its report, and the front end shows
// it, so a pass can run on a worker thread.

#include <stop_token>

#include "copy/copy_display.h"
#include "copy/copy_plan.h"
#include "copy/copy_report.h"

namespace copy {

// Throws std::system_error (with the system's text) when a playlist the pass
// needs cannot be created, or when a link or a file stands under the target's
// work folder name; nothing has been made or copied then.
// A stop through `stop` breaks the pass as the window's cancel place does:
// the copy being made is removed, the rest is skipped (reason "break"), and
// what was done is reported, put in order and recorded.
CopyReport carry_out(const CopyPlan& plan, CopyDisplay& display, std::stop_token stop = {});

}  // namespace copy
