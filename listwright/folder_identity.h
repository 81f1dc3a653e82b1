#pragma once
#include <optional>
#include <string>

// What makes a folder the same folder however it is reached (through a symbolic
// link or a bind mount): its device and file number.
struct FolderIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder at `path`, or nothing when it cannot be asked.
std::optional<FolderIdentity> folder_identity(const std::string& path);
