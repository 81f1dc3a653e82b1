/*
 * Checks a plan against a device's folder limits and asks the user about any it goes beyond.
 * limit_problems counts folders, nesting depth, files and the fullest folder from the plan's
 * folders and file-leaving entries, giving one sentence per limit passed; limits_question_text
 * joins those sentences into a question and copy_despite_limits puts it to the user.
 */
#include "copy/folder_limits.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "copy/target_paths.h"

namespace copy {
namespace {

std::string beyond(const std::string& what, std::size_t needed, std::size_t limit) {
    // beyond("files", 300, 255) gives "The copies need 300 files; the device reads at most 255."
    return "The copies need " + std::to_string(needed) + " " + what + "; the device reads at most " +
           std::to_string(limit) + ".";
}

}  // namespace

std::vector<std::string> limit_problems(const CopyPlan& plan) {
    const FolderLimits& limits = plan.limits;
    std::vector<std::string> problems;
    // A limit of 0 means none; with all four at 0 nothing is counted at all.
    if (limits.files_per_folder == 0 && limits.depth == 0 && limits.files == 0 && limits.folders == 0)
        return problems;
    // Every level of every folder, also the levels a chain makes on the way.
    const std::size_t inside = path_in(plan.target, "").size();
    std::unordered_set<std::string> folders;
    std::size_t depth = 0;
    for (const PlannedFolder& folder : plan.folders) {
        if (folder.refused || folder.path.size() <= inside) continue;
        const std::string relative = folder.path.substr(inside);
        // A relative path with n slashes is n+1 levels deep and adds each of its ancestors:
        // "a/b/c" counts 3 levels and the folders "a", "a/b" and "a/b/c", each once thanks to the
        // set.
        std::size_t levels = 1;
        for (std::size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1)) {
            folders.insert(relative.substr(0, slash));
            ++levels;
        }
        folders.insert(relative);
        depth = std::max(depth, levels);
    }
    // The plan spreads a full folder over siblings; only names too short to
    // number them leave one fuller than the device reads.
    std::size_t files = 0;
    std::unordered_map<std::string_view, std::size_t> files_in;
    std::size_t fullest = 0;
    for (const PlannedEntry& entry : plan.entries) {
        // Only Copy, AlreadyThere and Replace entries count as files in a folder.
        if (entry.action != PlannedAction::Copy && entry.action != PlannedAction::AlreadyThere &&
            entry.action != PlannedAction::Replace)
            continue;
        ++files;
        const std::string_view destination = entry.destination;
        // The folder key is a view of the destination up to its last slash, so the plan's entries
        // must outlive files_in; a destination without a slash keys on the whole name.
        fullest = std::max(fullest, ++files_in[destination.substr(0, destination.rfind('/'))]);
    }
    if (limits.files_per_folder > 0 && fullest > limits.files_per_folder)
        problems.push_back(beyond("files in one folder", fullest, limits.files_per_folder));
    if (limits.depth > 0 && depth > limits.depth) problems.push_back(beyond("folder levels", depth, limits.depth));
    if (limits.files > 0 && files > limits.files) problems.push_back(beyond("files", files, limits.files));
    if (limits.folders > 0 && folders.size() > limits.folders)
        problems.push_back(beyond("folders", folders.size(), limits.folders));
    return problems;
}

std::string limits_question_text(const std::vector<std::string>& problems) {
    std::string text = "The target device cannot read all of these copies:\n";
    for (const std::string& problem : problems) text += "\n" + problem;
    return text + "\n\nCopy anyway?";
}

bool copy_despite_limits(const std::vector<std::string>& problems, seams::Dialogs& dialogs) {
    if (problems.empty()) return true;
    // Only a Yes answer, "Copy anyway", goes on; any other answer breaks.
    return dialogs.message_box(limits_question_text(problems), "Target device", seams::MessageIcon::Warning,
                               seams::MessageButtons::CopyAnywayBreak) == seams::MessageAnswer::Yes;
}

}  // namespace copy
