#include "copy/work_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "copy/target_paths.h"
#include "platform/folder_entries.h"
#include "platform/safe_file_writer.h"

namespace copy {

std::filesystem::path work_folder_of(const std::string& target) {
    return path_in(target, work_folder_name);
}

std::error_code open_work_folder(const std::string& target) {
    const std::filesystem::path folder = work_folder_of(target);
    if (::mkdir(folder.c_str(), 0777) == 0) {
        platform::mark_hidden(folder);
    } else if (errno != EEXIST) {
        return {errno, std::generic_category()};
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::make_error_code(std::errc::not_a_directory);
    platform::remove_stale_temporary_files(folder);
    return {};
}

void close_work_folder(const std::string& target) {
    // rmdir(2) takes only an empty folder: whatever is left keeps it.
    ::rmdir(work_folder_of(target).c_str());
}

}  // namespace copy
