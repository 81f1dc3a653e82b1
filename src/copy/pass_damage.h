#pragma once
// Damaged songs told for the copies a pass did not decode as it made them: a
// song whose loudness measuring passed by errors, and a converted copy on the
// target already, whose cache entry's record keeps what its conversion
// passed by. A conversion the pass makes tells its own.

#include <map>
#include <string>
#include <vector>

#include "audio/measurement_cache.h"
#include "copy/copy_plan.h"
#include "copy/copy_report.h"

namespace copy {

// By source.
using DamagedSongs = std::map<std::string, Damage>;

// The songs of `songs` whose measurement in `measured` tells damage.
DamagedSongs damaged_songs(const std::vector<std::string>& songs, const audio::MeasurementCache& measured);

// Gives every entry of `report` whose copy is on the target and that tells no
// damage yet what `measured` or its conversion's cache entry know.
void add_known_damage(CopyReport& report, const CopyPlan& plan, const DamagedSongs& measured);

}  // namespace copy
