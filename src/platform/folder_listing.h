#pragma once
// The directory search the program's folder scans use: the entries of one
// folder, files and folders apart, each in name order (see name_order.h).

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FolderListing {
    bool readable = false;             // false: the folder could not be searched
    std::vector<std::string> files;    // names of every entry that is no folder, but for
                                       // the safe writer's temporary files
    std::vector<std::string> folders;  // names of folders; a link counts as what it points at
};

// `folder` with or without a trailing "/". "." and ".." are not listed.
FolderListing list_folder(const std::string& folder);

// What makes a folder the same folder however it is reached (through a link
// or a bind mount): its device and file number.
struct FolderIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// Nothing when the path cannot be asked.
std::optional<FolderIdentity> folder_identity(const std::string& folder);

}  // namespace platform
