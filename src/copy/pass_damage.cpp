/*
 * Attaches known damage to a report's entries once a pass has run. damaged_songs gathers, before
 * the pass, the songs whose measuring recorded damage; add_known_damage then gives each entry
 * whose copy is on the target and still has no damage the measured damage, or else the damage
 * recorded with its converted copy in the conversion cache.
 */
#include "copy/pass_damage.h"

#include "audio/cache_entry.h"
#include "audio/conversion_cache.h"

namespace copy {
namespace {

bool on_the_target(EntryOutcome outcome) {
    // Unlike on_target in end_report, OwnCopy is left out here.
    return outcome == EntryOutcome::Copied || outcome == EntryOutcome::Replaced ||
           outcome == EntryOutcome::Moved || outcome == EntryOutcome::Exists;
}

std::optional<Damage> cached_damage(const std::string& source, const Recipe& recipe) {
    const auto* converted = std::get_if<Converted>(&recipe);
    // Only a converted recipe has a conversion cache entry to read; any other recipe has no known
    // damage.
    if (converted == nullptr) return std::nullopt;
    const std::optional<std::filesystem::path> entry =
        audio::ConversionCache(converted->cache).find(source, converted->conversion, converted->gain_db);
    return entry ? audio::recorded_damage(*entry) : std::nullopt;
}

}  // namespace

DamagedSongs damaged_songs(const std::vector<std::string>& songs, const audio::MeasurementCache& measured) {
    DamagedSongs damaged;
    for (const std::string& song : songs) {
        if (const std::optional<audio::Measurement> found = measured.find(song); found && found->damage)
            damaged.emplace(song, *found->damage);
    }
    return damaged;
}

void add_known_damage(CopyReport& report, const CopyPlan& plan, const DamagedSongs& measured) {
    for (EntryReport& entry : report.entries) {
        // Damage the copy itself found is kept, and an entry index outside the plan is skipped so
        // the recipe lookup stays in range.
        if (entry.damage || !on_the_target(entry.outcome) || entry.entry >= plan.entries.size()) continue;
        if (const auto found = measured.find(entry.source); found != measured.end()) {
            // A measured song's damage is taken before the conversion cache is asked.
            entry.damage = found->second;
        } else {
            entry.damage = cached_damage(entry.source, plan.entries[entry.entry].recipe);
        }
    }
}

}  // namespace copy
