/*
 * Compares a planned copy's shape with a device's folder limits, phrases each limit it goes beyond
 * as one sentence, and asks through the dialogs seam whether to copy anyway.
 */
#include "devices/folder_limits.h"

namespace devices {
namespace {

std::string beyond(const std::string& what, std::size_t needed, std::size_t limit) {
    return "The copies need " + std::to_string(needed) + " " + what + "; the device reads at most " +
           std::to_string(limit) + ".";
}

}  // namespace

std::vector<std::string> limit_problems(const FolderLimits& limits, const TargetShape& shape) {
    std::vector<std::string> problems;
    // A limit of 0 is skipped and meeting a limit exactly passes: 300 files in the fullest folder
    // against 255 gives "The copies need 300 files in one folder; the device reads at most 255."
    if (limits.files_per_folder > 0 && shape.fullest_folder > limits.files_per_folder)
        problems.push_back(beyond("files in one folder", shape.fullest_folder, limits.files_per_folder));
    if (limits.depth > 0 && shape.depth > limits.depth)
        problems.push_back(beyond("folder levels", shape.depth, limits.depth));
    if (limits.files > 0 && shape.files > limits.files)
        problems.push_back(beyond("files", shape.files, limits.files));
    if (limits.folders > 0 && shape.folders > limits.folders)
        problems.push_back(beyond("folders", shape.folders, limits.folders));
    return problems;
}

std::string limits_question_text(const std::vector<std::string>& problems) {
    std::string text = "The target device cannot read all of these copies:\n";
    for (const std::string& problem : problems) text += "\n" + problem;
    return text + "\n\nCopy anyway?";
}

bool copy_despite_limits(const std::vector<std::string>& problems, seams::Dialogs& dialogs) {
    // No dialog opens when nothing goes beyond a limit; otherwise only a Yes answer lets the copy
    // go ahead.
    if (problems.empty()) return true;
    return dialogs.message_box(limits_question_text(problems), "Target device", seams::MessageIcon::Warning,
                               seams::MessageButtons::CopyAnywayBreak) == seams::MessageAnswer::Yes;
}

}  // namespace devices
