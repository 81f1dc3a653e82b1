#pragma once
// The names a copy pass hands out. Every destination is reserved as it is
// planned, against what the target already holds and against what the pass
// itself will write, so that two songs of the same name never meet under
// one name and the playlist names the files that will really be made.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "copy/path_table.h"
#include "copy/planned_action.h"
#include "devices/target_rules.h"

namespace copy {

struct PlannedEntry;

class DestinationNames {
public:
    // With device names the target compares names without regard to letter
    // case (FAT, exFAT, NTFS). A different file of the wanted name is
    // replaced when the rules say so, or else with `overwrite` the copy goes
    // beside it under "stem (n).ext".
    DestinationNames(std::string target, const devices::TargetRules& rules);
    // It remembers where in itself it looked last: one table, never copied.
    DestinationNames(const DestinationNames&) = delete;
    DestinationNames& operator=(const DestinationNames&) = delete;

    // Room for this many destinations, so that planning a long list does not
    // rebuild the table again and again.
    void expect(std::size_t count) { owners_.reserve(count); }

    // Reserves folder/`name` for entries[`entry`]'s source (whose copy its
    // recipe makes): Copy when nothing is there; AlreadyThere, OwnCopy,
    // Differs or Replace for a file the target holds under it; Repeat when
    // this pass gives it to the same source already. No line is made here. A name that this pass gives to a different source makes
    // the copy go beside under the first "stem (n).ext" free of what the pass
    // gives and what the target holds.
    Placement reserve(const std::string& folder, std::string_view name, std::size_t entry,
                         std::span<const PlannedEntry> entries);

    // Gives `path` to the entry `owner` names, as a reservation did before.
    void hold(const std::string& path, PathOwner owner);

    // Whether folder/`name` is given to `source` by this pass already.
    bool gives_to(const std::string& folder, std::string_view name, const std::string& source,
                  std::span<const PlannedEntry> entries) const;

private:
    std::string key_of(std::string_view path) const;
    // `path` itself where names are compared as they are, else its key made in `folded`.
    std::string_view key_view(const std::string& path, std::string& folded) const;
    // The names (keys) `folder` held before the pass; each folder is listed
    // once, and one whose parent did not hold it is not asked at all.
    const std::unordered_set<std::string>& listing(const std::string& folder);
    bool held_before(const std::string& folder, std::string_view name);
    bool target_holds_nothing();
    // The copy goes beside the wanted name under the first "stem (n).ext"
    // free of what the pass gives and the target holds, or where an earlier
    // pass put this source's copy; with `only_found`, only the latter.
    std::optional<Placement> beside(const std::string& folder, std::string_view name, std::size_t entry,
                                       std::span<const PlannedEntry> entries, std::string_view wanted_key,
                                       bool only_found = false);

    // What the file the target holds at `destination` is to the entry.
    enum class Held {
        Source,  // the source itself (the target is the song's own folder)
        Copy,    // its copy by the entry's recipe
        Other,   // another regular file
        Foreign, // a link to another file, a folder, anything else: never replaced
    };
    Held held_file(const PlannedEntry& entry, const std::string& destination) const;

    std::string target_;
    devices::TargetRules rules_;
    PathTable owners_;                                                           // by destination key
    std::optional<bool> target_holds_nothing_;                                   // known once asked
    std::unordered_map<std::string, std::unordered_set<std::string>> listings_;  // by folder key
    // The folder asked last and its listing: passes plan many entries into one folder in a row.
    std::string last_folder_;
    const std::unordered_set<std::string>* last_listing_ = nullptr;
};

}  // namespace copy
