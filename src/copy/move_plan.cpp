/*
 * Turns planned copies into moves of earlier copies the target record lists. Every place the plan
 * uses is keyed as the target compares names, the record's song copies at other places are
 * gathered by source, and each Copy entry then takes the first of its source's copies that is
 * still ours and already holds what the entry would write.
 */
#include "copy/move_plan.h"

#include <unordered_map>
#include <unordered_set>

#include "copy/target_paths.h"
#include "devices/target_rules.h"

namespace copy {

void plan_moves(CopyPlan& plan, const TargetRecord& record) {
    // Paths outside the target give no key and so reserve no place.
    const auto key = [&plan](const std::string& path) -> std::optional<std::string> {
        const std::optional<std::string> relative = relative_to_target(plan.target, path);
        if (!relative) return std::nullopt;
        return devices::name_key(plan.rules, *relative);
    };
    std::unordered_set<std::string> used;
    for (const PlannedEntry& entry : plan.entries) {
        if (auto place = key(entry.destination)) used.insert(std::move(*place));
    }
    // The playlist's place is reserved like any destination, so no recorded copy lying there is
    // moved away.
    if (plan.playlist) {
        if (auto place = key(plan.playlist->path.string())) used.insert(std::move(*place));
    }
    std::unordered_multimap<std::string, const MadeFile*> copies;  // by source
    for (const MadeFile& file : record) {
        // Record paths are already relative to the target and are keyed directly.
        if (file.kind == MadeKind::Song && !used.contains(devices::name_key(plan.rules, file.path)) &&
            !names_its_source(plan.target, file))
            copies.emplace(file.source, &file);
    }
    for (PlannedEntry& entry : plan.entries) {
        if (entry.action != PlannedAction::Copy) continue;
        const auto [first, last] = copies.equal_range(entry.source);
        for (auto copy = first; copy != last; ++copy) {
            const std::string from = path_in(plan.target, copy->second->path);
            if (state_of(plan.target, *copy->second) != MadeState::Ours ||
                !already_there(entry.source, entry.recipe, from, plan.rules.time_precision))
                continue;
            entry.action = PlannedAction::Move;
            entry.from = from;
            // Erasing the matched copy and breaking at once gives each copy to one entry and never
            // touches the erased iterator again.
            copies.erase(copy);
            break;
        }
    }
}

}  // namespace copy
