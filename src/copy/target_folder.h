#pragma once
// The remembered target folder: every copy command, the ISO image and the
// folder scan ask for their folder through one dialog on one variable, so a
// folder picked as a music source is offered next as copy target, and the
// reverse. It is kept for the run and never saved.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "seams/dialogs.h"

namespace copy {

// The prompt every caller of the folder dialog uses; a fixed text.
inline constexpr std::string_view select_folder_prompt = "Select folder";

// Forgets `folder` when it no longer names an existing folder, then opens the
// folder picker with it preselected. A chosen folder replaces it; on cancel it
// keeps its (possibly cleared) value. Callers test `folder` afterwards, not
// whether the user confirmed: cancelling with a remembered folder goes on with it.
void select_folder(seams::Dialogs& dialogs, std::string_view prompt, std::string& folder);

// Advanced copy may name a folder that is not there yet: asks whether to make
// it (where it would lie on this computer's own disk, a stick's mount point
// whose stick is gone, the question says so), and makes it with its parents
// when the user agrees (a failure is shown). False when nothing is to be
// copied.
bool target_folder_ready(seams::Dialogs& dialogs, const std::string& target);

// Where the missing folder `target` would lie on this computer's own disk,
// the question whether to make it anyway; nothing where it lies on a drive.
std::optional<std::string> not_on_a_drive_question(const std::string& target);

// Makes `target` with its parents.
std::error_code make_target_folder(const std::string& target);

}  // namespace copy
