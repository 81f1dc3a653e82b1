/*
 * Asks stat for a path's device and file number, following links; any failure gives no identity.
 */
#include "folder_identity.h"

#include <sys/stat.h>

std::optional<FolderIdentity> folder_identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FolderIdentity{static_cast<unsigned long long>(info.st_dev),
                          static_cast<unsigned long long>(info.st_ino)};
}
