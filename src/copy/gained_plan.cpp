#include "copy/gained_plan.h"

namespace copy {

std::optional<CopyPlan> plan_with_gains(const MakePlan& make_plan, devices::TargetRules rules,
                                        const audio::MeasureProgress& progress) {
    if (rules.loudness.mode == devices::LoudnessMode::Off) return make_plan(rules);
    const CopyPlan first = make_plan(rules);
    std::vector<std::string> songs;
    for (const PlannedEntry& entry : first.entries) {
        // A copy made with a gain before differs from one made without: it is measured too.
        const bool own = entry.action == PlannedAction::OwnCopy;  // never written: no gain to give
        if ((leaves_a_file(entry.action) && !own) || entry.action == PlannedAction::Differs)
            songs.push_back(entry.source);
    }
    bool broken = false;
    rules.gains = std::make_shared<const devices::GainTable>(
        audio::gain_table(songs, rules.loudness, [&](std::size_t measured, std::size_t total) {
            broken = broken || !progress(measured, total);
            return !broken;
        }));
    if (broken) return std::nullopt;
    return make_plan(rules);
}

}  // namespace copy
