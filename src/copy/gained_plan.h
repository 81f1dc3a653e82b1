#pragma once
// A plan whose copies are matched in loudness: planned once to learn which
// songs the pass copies, those measured (each once: the cache keeps what was
// measured before), then planned again with the gains they want.

#include <cstddef>
#include <functional>
#include <optional>

#include "audio/gain_table.h"
#include "copy/copy_plan.h"

namespace copy {

using MakePlan = std::function<CopyPlan(const devices::TargetRules&)>;
// Told the songs measured and the songs to measure; false stops the measuring.
using MeasureProgress = std::function<bool(std::size_t measured, std::size_t total)>;

// `make_plan(rules)`, with the gains when the rules ask for loudness-matched
// copies, measured with `measurements`; nothing when `progress` broke the measuring.
std::optional<CopyPlan> plan_with_gains(
    const MakePlan& make_plan, devices::TargetRules rules, audio::MeasurementCache& measurements,
    const MeasureProgress& progress = [](std::size_t, std::size_t) { return true; });

}  // namespace copy
