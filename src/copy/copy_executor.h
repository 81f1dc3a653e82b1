#pragma once
// Carries a copy plan out: the playlist first (a playlist that cannot be
// created stops the pass before anything is made or copied), then the
// folders, the playlist's lines, each copy with its free-space check,
// progress and break, the album art, "error.txt", and at the end a flush of
// the target's file system so that the data is on the medium.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "copy/copy_display.h"
#include "copy/copy_plan.h"
#include "seams/dialogs.h"

namespace copy {

struct CopyContext {
    seams::Dialogs& dialogs;
    CopyDisplay& display;
    // "If audio present overwriting": a file already at the destination stays,
    // and the copy goes beside it under the first free "name (n).ext".
    bool overwrite = false;
    // The recent-playlists menu, offered the playlists that ask for it.
    std::function<void(const std::string&)> register_recent;
};

enum class EntryOutcome {
    Copied,
    Exists,     // skipped: the destination was there and no second copy was asked for
    Cancelled,  // skipped: the user broke the copy
    Refused,    // skipped: nothing could be done for it
    Failed,
};

struct EntryReport {
    std::size_t position = 0;
    std::string source;
    std::string destination;  // where it went, or was to go
    EntryOutcome outcome = EntryOutcome::Failed;
    std::string reason;       // why it was skipped or failed
    bool shown = false;       // its failure was shown at once
};

struct CopyReport {
    std::optional<std::string> playlist;  // the playlist written
    std::string playlist_error;           // why a playlist the pass could do without was not written
    std::vector<EntryReport> entries;     // one per entry that was to be copied
    std::vector<std::string> error_list;  // sources whose folder could not be made
    // Sources left out of the playlist, as their line would not fit on one line (their copy is made all the same).
    std::vector<std::string> left_out_of_playlist;
    bool broken = false;                  // the user broke the copy
    std::string flush_error;              // the data may not have reached the medium (shown at once)
};

// The fixed text shown when a file is larger than the free space left.
inline constexpr std::string_view not_enough_space_text =
    "Not enough free space on the target. Insert new target or try again";

// Throws std::system_error (with the system's text) when a playlist the pass
// needs cannot be created; nothing has been made or copied then.
CopyReport carry_out(const CopyPlan& plan, CopyContext& context);

}  // namespace copy
