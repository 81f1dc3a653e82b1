/*
 * Reads one folder with readdir and splits its entries into files and folders, dropping the safe
 * writer's temporary names from the files. Both lists are sorted with sort_by_name.
 * folder_identity gives the device and inode pair that tells folders apart however they are
 * reached.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/name_order.h"
#include "platform/safe_file_writer.h"

namespace platform {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Any other reported type counts as a file. stat follows links, so a link to a folder counts as a
// folder and a broken link as a file.
bool names_a_folder(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    // A link, or a file system that does not tell the type: ask the target.
    struct stat target {};
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += entry.d_name;
    return ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

}  // namespace

FolderListing list_folder(const std::string& folder) {
    FolderListing listing;
    // An empty string lists the current folder. names_a_folder then stats bare names, which
    // resolve against the current folder too.
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return listing;
    listing.readable = true;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const bool folder_entry = names_a_folder(folder, *entry);
        // A file the program is writing, or one a killed run left, is never music.
        if (!folder_entry && is_temporary_name(name)) continue;
        (folder_entry ? listing.folders : listing.files).emplace_back(name);
    }
    sort_by_name(listing.files);
    sort_by_name(listing.folders);
    return listing;
}

std::optional<FolderIdentity> folder_identity(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    return FolderIdentity{static_cast<unsigned long long>(info.st_dev),
                          static_cast<unsigned long long>(info.st_ino)};
}

}  // namespace platform
