#pragma once
// What a pass must know of its target before it plans a single name: whether
// the target is a stick's file system (FAT, exFAT, NTFS), whose names are
// limited and compared without regard to case, and whether a file already
// there makes the copy go beside it.

#include <filesystem>
#include <functional>
#include <string>

namespace copy {

// "--names auto|device|keep"; the window's "Safe names for USB sticks" is
// Auto when checked, Keep when not.
enum class NamesChoice { Auto, Device, Keep };

struct TargetRules {
    bool device_names = false;  // every name the pass makes is one a stick holds
    bool overwrite = false;     // "If audio present overwriting": a file there stays, the copy goes beside
};

// The type of the file system that holds a folder, as the mount table names it.
using FileSystemTypeOf = std::function<std::string(const std::filesystem::path&)>;

// Auto makes device names when the target's file system is one a stick
// carries; the file system is asked through `type_of`.
TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite,
                         const FileSystemTypeOf& type_of);
TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite);

}  // namespace copy
