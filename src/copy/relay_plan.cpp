/*
 * Works out from a copy plan which folders already on an order-keeping medium get new entries and
 * so need a re-lay. folders_not_there finds the folders the pass makes. folder_getting_entry
 * climbs out of them to the folder whose listing gains an entry. folders_to_relay keeps those that
 * already hold entries, and relay_names gives the names a re-laid folder puts first.
 */
#include "copy/relay_plan.h"

#include <filesystem>
#include <unordered_set>

#include "copy/relay.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

std::string folder_of(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// `path` relative to `folder`; empty when it does not lie inside it.
fs::path inside(const fs::path& path, const std::string& folder) {
    const fs::path relative = path.lexically_relative(folder);
    // Empty, "." or a leading ".." means the folder itself or a place outside it.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return {};
    return relative;
}

}  // namespace

std::vector<std::string> folders_to_relay(const CopyPlan& plan) {
    std::vector<std::string> folders;
    if (plan.rules.entry_order == devices::EntryOrder::Unkept || plan.target.empty()) return folders;
    const std::set<std::string> made = folders_not_there(plan);
    std::set<std::string> asked;
    for (const PlannedEntry& entry : plan.entries) {
        if (!arrives(entry.action)) continue;
        std::string folder = folder_getting_entry(folder_of(entry.destination), made);
        if (!asked.insert(folder).second) continue;
        if (holds_entries(plan.target, folder)) folders.push_back(std::move(folder));
    }
    return folders;
}

std::set<std::string> folders_not_there(const CopyPlan& plan) {
    std::set<std::string> missing;
    for (const PlannedEntry& entry : plan.entries) {
        if (!arrives(entry.action)) continue;
        std::error_code ec;
        // For target/A/B/song with neither A nor B there, target/A/B and then target/A go in; the
        // climb stops at the target or at a folder already counted.
        for (std::string folder = folder_of(entry.destination);
             !missing.contains(folder) && !inside(folder, plan.target).empty() && !fs::exists(folder, ec);
             folder = folder_of(folder))
            missing.insert(folder);
    }
    return missing;
}

std::string folder_getting_entry(std::string folder, const std::set<std::string>& made) {
    while (made.contains(folder)) folder = folder_of(folder);
    return folder;
}

std::vector<std::string> relay_names(const std::vector<Placement>& placed, const std::string& folder) {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::unordered_set<std::string> named;
    for (const Placement& place : placed) {
        if (!leaves_a_file(place.action)) continue;
        const fs::path relative = inside(place.destination, folder);
        if (relative.empty()) continue;
        const std::string name = relative.begin()->string();
        // Album/01.mp3 puts Album among the folders; 02.mp3 on its own goes among the files.
        const bool in_a_folder = std::next(relative.begin()) != relative.end();
        if (named.insert(name).second) (in_a_folder ? folders : files).push_back(name);
    }
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

}  // namespace copy
