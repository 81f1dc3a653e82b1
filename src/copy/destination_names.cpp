#include "copy/destination_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "copy/copy_plan.h"
#include "copy/copy_recipe.h"
#include "copy/target_paths.h"
#include "devices/device_names.h"
#include "platform/file_copy.h"

namespace copy {
namespace {

std::unordered_set<std::string> names_in(const std::string& folder, bool fold_case) {
    std::unordered_set<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        names.insert(fold_case ? devices::device_name_key(name) : std::string(name));
    }
    return names;
}

}  // namespace

DestinationNames::DestinationNames(std::string target, const devices::TargetRules& rules)
    : target_(std::move(target)), rules_(rules) {}

std::string DestinationNames::key_of(std::string_view path) const {
    return devices::name_key(rules_, path);
}

std::string_view DestinationNames::key_view(const std::string& path, std::string& folded) const {
    if (!devices::compares_without_case(rules_)) return path;
    folded = devices::device_name_key(path);
    return folded;
}

const std::unordered_set<std::string>& DestinationNames::listing(const std::string& folder) {
    static const std::unordered_set<std::string> nothing;
    const std::size_t slash = folder.rfind('/');
    const bool below_target = folder.size() > target_.size() && folder.starts_with(target_) && slash != 0 &&
                              slash != std::string::npos && slash >= target_.size();
    // A new or empty target holds no folder either: the common first copy
    // onto a stick asks nothing about the thousands of folders it makes.
    if (below_target && target_holds_nothing()) return nothing;
    const std::string key = key_of(folder);
    if (const auto it = listings_.find(key); it != listings_.end()) return it->second;
    std::unordered_set<std::string> names;
    if (!below_target) {
        names = names_in(folder, devices::compares_without_case(rules_));
    } else if (held_before(folder.substr(0, slash), std::string_view(folder).substr(slash + 1))) {
        // Only a folder its parent holds is read: a pass that makes thousands
        // of new folders asks the disk about none of them.
        names = names_in(folder, devices::compares_without_case(rules_));
    }
    return listings_.emplace(key, std::move(names)).first->second;
}

bool DestinationNames::target_holds_nothing() {
    if (!target_holds_nothing_) target_holds_nothing_ = listing(target_).empty();
    return *target_holds_nothing_;
}

bool DestinationNames::held_before(const std::string& folder, std::string_view name) {
    if (!last_listing_ || folder != last_folder_) {
        last_listing_ = &listing(folder);
        last_folder_ = folder;
    }
    return !last_listing_->empty() && last_listing_->contains(key_of(name));
}

DestinationNames::Held DestinationNames::held_file(const PlannedEntry& entry, const std::string& destination) const {
    struct ::stat held {};
    struct ::stat source {};
    if (::lstat(destination.c_str(), &held) != 0) return Held::Other;  // gone meanwhile: a copy may take it
    // A link that leads to the source is the source too; one that leads elsewhere is no copy of ours.
    const bool link = S_ISLNK(held.st_mode);
    if (link && ::stat(destination.c_str(), &held) != 0) return Held::Foreign;
    if (destination == entry.source ||
        (::stat(entry.source.c_str(), &source) == 0 && source.st_dev == held.st_dev && source.st_ino == held.st_ino))
        return Held::Source;
    if (link || !S_ISREG(held.st_mode)) return Held::Foreign;
    return already_there(entry.source, entry.recipe, destination, rules_.time_precision) ? Held::Copy
                                                                                         : Held::Other;
}

void DestinationNames::hold(const std::string& path, PathOwner owner) {
    std::string folded;
    owners_.insert(key_view(path, folded), owner);
}

bool DestinationNames::gives_to(const std::string& folder, std::string_view name, const std::string& source,
                                std::span<const PlannedEntry> entries) const {
    std::string folded;
    const std::string path = path_in(folder, name);
    const std::optional<PathOwner> owner = owners_.find(key_view(path, folded));
    return owner && !owner->beside && entries[owner->entry].source == source;
}

Placement DestinationNames::reserve(const std::string& folder, std::string_view name, std::size_t entry,
                                       std::span<const PlannedEntry> entries) {
    std::string wanted = path_in(folder, name);
    std::string folded;
    const std::string_view wanted_key = key_view(wanted, folded);
    const std::string& source = entries[entry].source;
    if (const std::optional<PathOwner> owner = owners_.find(wanted_key)) {
        if (!owner->beside && entries[owner->entry].source == source)
            return {PlannedAction::Repeat, std::move(wanted)};
        return *beside(folder, name, entry, entries, wanted_key);
    }
    PlannedAction action = PlannedAction::Copy;
    if (held_before(folder, name)) {
        const Held held = held_file(entries[entry], wanted);
        if (held == Held::Source) {
            action = PlannedAction::OwnCopy;
        } else if (held == Held::Copy) {
            action = PlannedAction::AlreadyThere;
        } else if (auto found = beside(folder, name, entry, entries, wanted_key, true)) {
            // An earlier pass put this source's copy beside a file of its name: that copy serves.
            return std::move(*found);
        } else if (rules_.replace_changed && held == Held::Other) {
            action = PlannedAction::Replace;
        } else if (rules_.overwrite) {
            return *beside(folder, name, entry, entries, wanted_key);
        } else {
            action = PlannedAction::Differs;
        }
    }
    owners_.insert(wanted_key, {entry, false});
    return {action, std::move(wanted)};
}

std::optional<Placement> DestinationNames::beside(const std::string& folder, std::string_view name,
                                                     std::size_t entry, std::span<const PlannedEntry> entries,
                                                     std::string_view wanted_key, bool only_found) {
    const std::string& source = entries[entry].source;
    // A folder holding this many songs of one name has something wrong with it;
    // the copy then meets the file there and is reported as not made.
    constexpr int most_copies = 10000;
    for (int n = 2; n <= most_copies; ++n) {
        const std::string candidate = devices::numbered_within(name, n, rules_.max_name_length);
        std::string path = path_in(folder, candidate);
        std::string folded;
        const std::string_view key = key_view(path, folded);
        if (const std::optional<PathOwner> owner = owners_.find(key)) {
            // Listed again: it went beside before.
            if (!owner->beside && entries[owner->entry].source == source)
                return Placement{PlannedAction::Repeat, std::move(path)};
            continue;
        }
        const bool held = held_before(folder, candidate);
        // Names are handed out in turn: past the first free one no earlier copy lies.
        if (!held && only_found) return std::nullopt;
        // Free, or an earlier pass put this source's copy beside already (or it is the source).
        const Held there = held ? held_file(entries[entry], path) : Held::Other;
        if (held && there != Held::Copy && there != Held::Source) continue;
        owners_.insert(key, {entry, false});
        // The name wanted sends this source to its copy when it is listed again.
        owners_.insert(wanted_key, {entry, true});
        const PlannedAction action = !held                ? PlannedAction::Copy
                                     : there == Held::Copy ? PlannedAction::AlreadyThere
                                                           : PlannedAction::OwnCopy;
        return Placement{action, std::move(path)};
    }
    if (only_found) return std::nullopt;
    return Placement{PlannedAction::Copy, path_in(folder, name)};
}

}  // namespace copy
