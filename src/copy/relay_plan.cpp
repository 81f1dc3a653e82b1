#include "copy/relay_plan.h"

#include <filesystem>
#include <set>

#include "copy/relay.h"

namespace copy {

std::vector<std::string> folders_to_relay(const CopyPlan& plan) {
    std::vector<std::string> folders;
    if (plan.rules.entry_order == devices::EntryOrder::Unkept || plan.target.empty()) return folders;
    std::set<std::string> asked;
    for (const PlannedEntry& entry : plan.entries) {
        if (!arrives(entry.action)) continue;
        std::string folder = std::filesystem::path(entry.destination).parent_path().string();
        if (!asked.insert(folder).second) continue;
        if (holds_entries(plan.target, folder)) folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace copy
