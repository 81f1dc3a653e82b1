#include "copy/target_folder.h"

#include <filesystem>
#include <system_error>

namespace copy {

void select_folder(seams::Dialogs& dialogs, std::string_view prompt, std::string& folder) {
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) folder.clear();
    if (auto chosen = dialogs.pick_folder(prompt, folder)) folder = std::move(*chosen);
}

bool target_folder_ready(seams::Dialogs& dialogs, const std::string& target) {
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return true;
    const seams::MessageAnswer answer =
        dialogs.message_box("The folder " + target + " does not exist. Create it?", "Description",
                            seams::MessageIcon::Question, seams::MessageButtons::YesNo);
    if (answer != seams::MessageAnswer::Yes) return false;
    if (!std::filesystem::create_directories(target, ec) && ec) {
        dialogs.message_box(std::system_error(ec, target).what(), "Description", seams::MessageIcon::Error,
                            seams::MessageButtons::Ok);
        return false;
    }
    return true;
}

}  // namespace copy
