#include "copy/destination_names.h"

#include <dirent.h>

#include <memory>

#include "copy/device_names.h"
#include "copy/target_paths.h"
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
        names.insert(fold_case ? device_name_key(name) : std::string(name));
    }
    return names;
}

}  // namespace

DestinationNames::DestinationNames(std::string target, bool fold_case, bool beside_existing)
    : target_(std::move(target)), fold_case_(fold_case), beside_existing_(beside_existing) {}

std::string DestinationNames::key_of(std::string_view path) const {
    return fold_case_ ? device_name_key(path) : std::string(path);
}

const std::unordered_set<std::string>& DestinationNames::listing(const std::string& folder) {
    const std::string key = key_of(folder);
    if (const auto it = listings_.find(key); it != listings_.end()) return it->second;
    std::unordered_set<std::string> names;
    const std::size_t slash = folder.rfind('/');
    const bool below_target = folder.size() > target_.size() && folder.starts_with(target_) && slash != 0 &&
                              slash != std::string::npos && slash >= target_.size();
    if (!below_target) {
        names = names_in(folder, fold_case_);
    } else if (held_before(folder.substr(0, slash), std::string_view(folder).substr(slash + 1))) {
        // Only a folder its parent holds is read: a pass that makes thousands
        // of new folders asks the disk about none of them.
        names = names_in(folder, fold_case_);
    }
    return listings_.emplace(key, std::move(names)).first->second;
}

bool DestinationNames::held_before(const std::string& folder, std::string_view name) {
    return listing(folder).contains(key_of(name));
}

bool DestinationNames::taken(const std::string& folder, std::string_view name) {
    return owners_.contains(key_of(path_in(folder, name))) || held_before(folder, name);
}

ReservedName DestinationNames::reserve(const std::string& folder, std::string_view name,
                                       const std::string& source) {
    const std::string wanted = path_in(folder, name);
    const std::string wanted_key = key_of(wanted);
    if (const auto it = owners_.find(wanted_key); it != owners_.end()) {
        if (it->second.source == source)
            return {it->second.beside.empty() ? wanted : it->second.beside, NameOutcome::Repeat};
    } else if (!held_before(folder, name)) {
        owners_.emplace(wanted_key, Owner{source, {}});
        return {wanted, NameOutcome::Free};
    } else if (!beside_existing_) {
        owners_.emplace(wanted_key, Owner{source, {}});
        return {wanted, NameOutcome::AlreadyThere};
    }
    // A folder holding this many songs of one name has something wrong with it;
    // the copy then meets the file there and is reported as not made.
    constexpr int most_copies = 10000;
    std::string beside = wanted;
    for (int n = 2; n <= most_copies; ++n) {
        const std::string candidate = platform::numbered_free_name(name, n).string();
        const std::string candidate_path = path_in(folder, candidate);
        if (const auto it = owners_.find(key_of(candidate_path));
            it != owners_.end() && it->second.source == source && it->second.beside.empty())
            return {candidate_path, NameOutcome::Repeat};  // listed again: it went beside before
        if (taken(folder, candidate)) continue;
        beside = candidate_path;
        owners_.emplace(key_of(beside), Owner{source, {}});
        break;
    }
    // The name wanted points this source at its copy when it is listed again.
    owners_.try_emplace(wanted_key, Owner{source, beside});
    return {beside, NameOutcome::Free};
}

}  // namespace copy
