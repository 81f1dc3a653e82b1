#include "copy/target_folder.h"

#include <filesystem>
#include <system_error>

namespace copy {

void select_folder(seams::Dialogs& dialogs, std::string_view prompt, std::string& folder) {
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) folder.clear();
    if (auto chosen = dialogs.pick_folder(prompt, folder)) folder = std::move(*chosen);
}

}  // namespace copy
