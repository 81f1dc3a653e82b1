#include "copy/gained_plan.h"

#include <stop_token>

namespace copy {

std::optional<CopyPlan> plan_with_gains(const MakePlan& make_plan, devices::TargetRules rules,
                                        audio::MeasurementCache& measurements,
                                        const MeasureProgress& progress) {
    if (rules.loudness.mode == devices::LoudnessMode::Off) return make_plan(rules);
    const CopyPlan first = make_plan(rules);
    std::vector<std::string> songs;
    for (const PlannedEntry& entry : first.entries) {
        // A copy made with a gain before differs from one made without: it is measured too.
        const bool own = entry.action == PlannedAction::OwnCopy;  // never written: no gain to give
        if ((leaves_a_file(entry.action) && !own) || entry.action == PlannedAction::Differs)
            songs.push_back(entry.source);
    }
    std::stop_source stop;  // asked for when `progress` breaks
    audio::Result<devices::GainTable> gains = audio::gain_table(
        songs, rules.loudness, measurements, stop.get_token(), [&](std::size_t measured, std::size_t total) {
            if (!progress(measured, total)) stop.request_stop();
        });
    if (!gains) return std::nullopt;
    rules.gains = std::make_shared<const devices::GainTable>(*std::move(gains));
    return make_plan(rules);
}

}  // namespace copy
