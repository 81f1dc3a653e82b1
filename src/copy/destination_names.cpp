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

DestinationNames::DestinationNames(std::string target, const TargetRules& rules)
    : target_(std::move(target)), rules_(rules) {}

std::string DestinationNames::key_of(std::string_view path) const {
    return rules_.device_names ? device_name_key(path) : std::string(path);
}

const std::unordered_set<std::string>& DestinationNames::listing(const std::string& folder) {
    const std::string key = key_of(folder);
    if (const auto it = listings_.find(key); it != listings_.end()) return it->second;
    std::unordered_set<std::string> names;
    const std::size_t slash = folder.rfind('/');
    const bool below_target = folder.size() > target_.size() && folder.starts_with(target_) && slash != 0 &&
                              slash != std::string::npos && slash >= target_.size();
    if (!below_target) {
        names = names_in(folder, rules_.device_names);
    } else if (held_before(folder.substr(0, slash), std::string_view(folder).substr(slash + 1))) {
        // Only a folder its parent holds is read: a pass that makes thousands
        // of new folders asks the disk about none of them.
        names = names_in(folder, rules_.device_names);
    }
    return listings_.emplace(key, std::move(names)).first->second;
}

bool DestinationNames::held_before(const std::string& folder, std::string_view name) {
    return listing(folder).contains(key_of(name));
}

bool DestinationNames::holds_copy_of(const std::string& source, const std::string& destination) const {
    const auto copy = platform::file_stamp(destination);
    const auto original = platform::file_stamp(source);
    if (!copy || !original || copy->size != original->size) return false;
    // Copies keep their source's time, as finely as the target keeps times.
    return std::chrono::abs(copy->modified - original->modified) < rules_.time_precision;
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
    } else if (holds_copy_of(source, wanted)) {
        owners_.emplace(wanted_key, Owner{source, {}});
        return {wanted, NameOutcome::AlreadyThere};
    } else if (rules_.replace_changed || !rules_.overwrite) {
        owners_.emplace(wanted_key, Owner{source, {}});
        return {wanted, rules_.replace_changed ? NameOutcome::Replace : NameOutcome::Differs};
    }
    // A folder holding this many songs of one name has something wrong with it;
    // the copy then meets the file there and is reported as not made.
    constexpr int most_copies = 10000;
    std::string beside = wanted;
    NameOutcome outcome = NameOutcome::Free;
    for (int n = 2; n <= most_copies; ++n) {
        const std::string candidate = platform::numbered_free_name(name, n).string();
        const std::string candidate_path = path_in(folder, candidate);
        if (const auto it = owners_.find(key_of(candidate_path));
            it != owners_.end() && it->second.source == source && it->second.beside.empty())
            return {candidate_path, NameOutcome::Repeat};  // listed again: it went beside before
        const bool owned = owners_.contains(key_of(candidate_path));
        if (owned || (held_before(folder, candidate) && !holds_copy_of(source, candidate_path))) continue;
        // Free, or an earlier pass put this source's copy beside already.
        beside = candidate_path;
        outcome = held_before(folder, candidate) ? NameOutcome::AlreadyThere : NameOutcome::Free;
        owners_.emplace(key_of(beside), Owner{source, {}});
        break;
    }
    // The name wanted points this source at its copy when it is listed again.
    owners_.try_emplace(wanted_key, Owner{source, beside});
    return {beside, outcome};
}

}  // namespace copy
