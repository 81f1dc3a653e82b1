#pragma once
// What a device reads of a pass's folders: folders nested deeper than it
// looks, more files or folders than it counts. The plan already spreads a
// folder that holds too many files over sibling folders; the other limits it
// cannot meet, so the user hears of them before the first file moves.

#include <cstddef>
#include <string>
#include <vector>

#include "seams/dialogs.h"

namespace devices {

// 0 means no limit.
struct FolderLimits {
    std::size_t files_per_folder = 0;  // more go into sibling folders "Album (2)", "Album (3)", ...
    std::size_t depth = 0;             // folder levels below the target
    std::size_t files = 0;
    std::size_t folders = 0;

    bool any() const { return files_per_folder > 0 || depth > 0 || files > 0 || folders > 0; }
    bool operator==(const FolderLimits&) const = default;
};

// How a pass's copies fill the target, counted as a device counts.
struct TargetShape {
    std::size_t depth = 0;    // folder levels below the target
    std::size_t folders = 0;  // every level of every folder
    std::size_t files = 0;
    std::size_t fullest_folder = 0;  // the files of the folder that holds the most
};

// One sentence per limit `shape` goes beyond; none when the device reads it all.
std::vector<std::string> limit_problems(const FolderLimits& limits, const TargetShape& shape);

// The question asked before copying: the problems, then whether to copy anyway.
std::string limits_question_text(const std::vector<std::string>& problems);

// Asks, when the device cannot read all of a plan (its limit_problems),
// whether to copy anyway ("Copy anyway" / "Break"); true when there is
// nothing to ask.
bool copy_despite_limits(const std::vector<std::string>& problems, seams::Dialogs& dialogs);

}  // namespace devices
