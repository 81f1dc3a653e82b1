#pragma once
// The names a copy pass hands out. Every destination is reserved as it is
// planned, against what the target already holds and against what the pass
// itself will write, so that two songs of the same name never meet under
// one name and the playlist names the files that will really be made.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "copy/target_rules.h"

namespace copy {

// What becomes of one wanted destination.
enum class NameOutcome {
    Free,          // nothing there: the copy takes it
    AlreadyThere,  // the target holds this source's copy already (same size and time): it serves
    Differs,       // the target holds a different file of that name: it stays, and the entry is skipped
    Replace,       // the target holds a different file of that name: a fresh copy replaces it
    Repeat,        // this pass gives it to the same source already: that copy serves again
};

struct ReservedName {
    std::string path;
    NameOutcome outcome = NameOutcome::Free;
};

class DestinationNames {
public:
    // With device names the target compares names without regard to letter
    // case (FAT, exFAT, NTFS). A different file of the wanted name is
    // replaced when the rules say so, or else with `overwrite` the copy goes
    // beside it under "stem (n).ext".
    DestinationNames(std::string target, const TargetRules& rules);

    // Reserves folder/`name` for `source`. A name that this pass gives to a
    // different source makes the copy go beside under the first "stem (n).ext"
    // free of what the pass gives and what the target holds.
    ReservedName reserve(const std::string& folder, std::string_view name, const std::string& source);

private:
    // Who a destination belongs to: the source it was given to, and where
    // that source went when it went beside (empty: to the destination itself).
    struct Owner {
        std::string source;
        std::string beside;
    };

    std::string key_of(std::string_view path) const;
    // The names (keys) `folder` held before the pass; each folder is listed
    // once, and one whose parent did not hold it is not asked at all.
    const std::unordered_set<std::string>& listing(const std::string& folder);
    bool held_before(const std::string& folder, std::string_view name);

    // Whether the file of that name the target holds is this source's copy.
    bool holds_copy_of(const std::string& source, const std::string& destination) const;

    std::string target_;
    TargetRules rules_;
    std::unordered_map<std::string, Owner> owners_;                              // by destination key
    std::unordered_map<std::string, std::unordered_set<std::string>> listings_;  // by folder key
};

}  // namespace copy
