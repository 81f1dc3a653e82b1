/*
 * Manages the hidden work folder at a target's root. Opening makes it when missing, refuses
 * anything under its name that is not a real folder, and clears the temporaries an ended pass
 * left. Closing removes it only when empty. open_work_folder must succeed before anything is
 * written into it.
 */
#include "copy/work_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "copy/target_paths.h"
#include "platform/folder_entries.h"
#include "platform/inside_folder.h"
#include "platform/safe_file_writer.h"

namespace copy {
namespace {

class WorkFolderCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "trackferry.work_folder"; }
    // The code is not looked at: this category has only one meaning, a link or file under the work
    // folder's name.
    std::string message(int) const override {
        return std::string(work_folder_name) + " is not a folder but a link or a file";
    }
};

}  // namespace

std::filesystem::path work_folder_of(const std::string& target) {
    return path_in(target, work_folder_name);
}

bool has_real_work_folder(const std::string& target) {
    const auto status = platform::status_inside(target, work_folder_name);
    // No status, as when nothing stands there, counts as no real folder.
    return status && S_ISDIR(status->st_mode);
}

std::error_code work_folder_refused_error() {
    // A function-local static gives the category one address, which is what error codes compare
    // categories by.
    static const WorkFolderCategory category;
    return {1, category};
}

std::string work_folder_refusal_text(const std::string& target) {
    return work_folder_of(target).string() +
           " should be this program's work folder, but it is a link or a file: nothing is written to this "
           "target until it is removed or renamed.";
}

std::error_code open_work_folder(const std::string& target) {
    const std::filesystem::path folder = work_folder_of(target);
    // EEXIST passes on, because the name may already hold a folder from an earlier pass, or a link
    // or file that the check below refuses. Only a folder this call made is marked hidden.
    if (::mkdir(folder.c_str(), 0777) == 0) {
        platform::mark_hidden(folder);
    } else if (errno != EEXIST) {
        return {errno, std::generic_category()};
    }
    // Checked without following a link: one could lead anywhere off the target.
    if (!has_real_work_folder(target)) return work_folder_refused_error();
    // This runs only after the check, so the cleanup never reaches through a link off the target.
    platform::remove_stale_temporary_files(folder);
    return {};
}

void close_work_folder(const std::string& target) {
    // rmdir(2) takes only an empty folder (never a link): whatever is left keeps it.
    ::rmdir(work_folder_of(target).c_str());
}

}  // namespace copy
