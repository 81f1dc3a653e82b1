/*
 * Prepares the target folder. select_folder forgets a remembered folder that no longer exists
 * before it opens the picker. target_folder_ready asks before it makes a missing folder. Its
 * question changes to a warning when the folder would land on this computer's own disk. A failure
 * to create the folder is shown with the path and gives false.
 */
#include "copy/target_folder.h"

#include <filesystem>

#include "platform/file_system_type.h"

namespace copy {
namespace {

std::string create_target_question(const std::string& target) {
    // The own-disk warning takes the place of the plain question whenever it applies.
    return not_on_a_drive_question(target).value_or("The folder " + target + " does not exist. Create it?");
}

}  // namespace

void select_folder(seams::Dialogs& dialogs, std::string_view prompt, std::string& folder) {
    std::error_code ec;
    // The error_code overload does not throw. A folder that cannot be checked counts as missing
    // and is cleared.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) folder.clear();
    if (auto chosen = dialogs.pick_folder(prompt, folder)) folder = std::move(*chosen);
}

bool target_folder_ready(seams::Dialogs& dialogs, const std::string& target) {
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return true;
    const seams::MessageAnswer answer =
        dialogs.message_box(create_target_question(target), "Description", seams::MessageIcon::Question,
                            seams::MessageButtons::YesNo);
    if (answer != seams::MessageAnswer::Yes) return false;
    if (const std::error_code error = make_target_folder(target)) {
        // The text shown joins the target path with the error's message.
        dialogs.message_box(std::system_error(error, target).what(), "Description", seams::MessageIcon::Error,
                            seams::MessageButtons::Ok);
        return false;
    }
    return true;
}

std::optional<std::string> not_on_a_drive_question(const std::string& target) {
    if (!platform::on_own_disk(target)) return std::nullopt;
    return target +
           " is not on a mounted drive: the copies would go to this computer's own disk. Create it anyway?";
}

std::error_code make_target_folder(const std::string& target) {
    std::error_code error;
    // An existing folder is no error; nothing throws.
    std::filesystem::create_directories(target, error);
    return error;
}

}  // namespace copy
