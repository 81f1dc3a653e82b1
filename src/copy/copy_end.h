#pragma once
// How a copy command ends for the user: the end message, then the entries
// that went into the target instead of their folder, then the copies that
// failed without having been shown, each through the Dialogs seam.

#include <filesystem>
#include <string>

#include "copy/copy_executor.h"
#include "seams/dialogs.h"

namespace copy {

// "Copy is finished", or after a break "Break copy" (catalogue texts).
std::string end_text(const std::filesystem::path& app_dir, bool broken);

// "%d file must be copy in the root folder, see error.txt".
std::string error_list_text(std::size_t count);

// The copies that failed and were not shown while copying: the count, then
// up to ten of them with the reason; empty when there are none.
std::string failures_text(const CopyReport& report);

// Shows the end message with `broken` choosing its text, then the two
// messages above where they apply.
void show_copy_end(const CopyReport& report, bool broken, seams::Dialogs& dialogs,
                   const std::filesystem::path& app_dir);

}  // namespace copy
