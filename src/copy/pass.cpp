#include "copy/pass.h"

#include "audio/gain_table.h"
#include "audio/measurement_cache.h"
#include "copy/copy_executor.h"
#include "copy/move_plan.h"
#include "copy/plan_limits.h"
#include "copy/relay.h"
#include "copy/removal_plan.h"

namespace copy {
namespace {

CopyPlan plan_of(const PassRequest& request, const PlanSettings& settings) {
    const ListSnapshot& list = request.list;
    switch (request.kind) {
        case PassKind::CopyAll:
            return plan_copy_all(list, request.target, settings);
        case PassKind::WithPlaylist:
        case PassKind::PlaylistOnly:
            return plan_playlist_pass(list, request.target, *request.playlist,
                                      request.kind == PassKind::PlaylistOnly, request.unicode, settings);
        case PassKind::Selected:
            return plan_export_selected(list, request.target, *request.playlist, settings);
        case PassKind::ByTag:
            return plan_tag_copy(list, request.target, request.tag_values, settings);
        case PassKind::Advanced:
            return plan_advanced_copy(list, *request.advanced, request.tag_values, settings);
        case PassKind::Numbered:
            break;
    }
    return plan_numbered_copy(list, request.target, settings);
}

// The songs whose copies a plan makes or weighs: each is measured, since a
// copy made with a gain differs from one made without. Files that are no
// songs have no loudness.
std::vector<std::string> songs_to_measure(const CopyPlan& plan) {
    std::vector<std::string> songs;
    for (const PlannedEntry& entry : plan.entries) {
        if (!entry.song) continue;
        const bool own = entry.action == PlannedAction::OwnCopy;  // never written: no gain to give
        if ((leaves_a_file(entry.action) && !own) || entry.action == PlannedAction::Differs)
            songs.push_back(entry.source);
    }
    return songs;
}

// The plan, with the gains its songs want when the rules match the copies in
// loudness: planned once to learn which songs it copies, those measured
// (each once: the cache keeps what was measured before), then planned again.
// The songs whose measuring passed by errors go to `damaged`.
std::optional<CopyPlan> plan_with_gains(const PassRequest& request, PassContext& context,
                                        DamagedSongs& damaged) {
    PlanSettings settings(request.rules, {}, context.caches.conversions);
    if (request.rules.loudness.mode == devices::LoudnessMode::Off) return plan_of(request, settings);
    const std::vector<std::string> songs = songs_to_measure(plan_of(request, settings));
    audio::MeasurementCache measurements(context.caches.measurements,
                                         context.dry_run ? audio::CacheUse::ReadOnly : audio::CacheUse::ReadWrite);
    audio::Result<devices::GainTable> gains =
        audio::gain_table(songs, request.rules.loudness, measurements, context.stop,
                          [&](std::size_t measured, std::size_t total) {
                              context.display.show_measure_counter(std::min(measured + 1, total), total);
                          });
    if (!gains) return std::nullopt;  // stopped: a song that cannot be measured has no gain, no failure
    settings.gains = *std::move(gains);
    damaged = damaged_songs(songs, measurements);
    return plan_of(request, settings);
}

}  // namespace

Preparation prepare_pass(const PassRequest& request, PassContext& context) {
    // A re-lay that a killed pass left is finished before the target is looked at.
    if (!context.dry_run && !request.target.empty()) {
        if (std::optional<std::string> refusal = finish_interrupted_relay(request.target))
            return PassRefused{std::move(*refusal)};
    }
    DamagedSongs damaged;
    std::optional<CopyPlan> plan = plan_with_gains(request, context, damaged);
    if (!plan) return PassStopped{};
    plan->verify = request.verify;
    Removals songs_stay;
    if (request.mirror) {
        // Moves first: a copy that moves is no song that left the list.
        const TargetRecord record = read_target_record(request.target);
        plan_moves(*plan, record);
        plan->removals = plan_removals(*plan, record);
        songs_stay = plan_removals(*plan, record, RemovalScope::SongsStay);
    }
    PreparedPass prepared{std::move(*plan), {}, {}, std::move(songs_stay), std::move(damaged)};
    prepared.limit_problems = limit_problems(prepared.plan);
    prepared.space = space_figures(prepared.plan);
    return prepared;
}

SpaceFigures space_after(const PreparedPass& pass, bool remove) {
    SpaceFigures space = pass.space;
    if (!remove) space.freed = 0;
    return space;
}

bool short_of_space(const PreparedPass& pass, bool remove) {
    return needs_more_than_free(space_after(pass, remove));
}

std::optional<HeldBack> held_back(const PreparedPass& pass, const PassAnswers& answers) {
    if (!pass.limit_problems.empty() && !answers.despite_limits) return HeldBack::Limits;
    if (short_of_space(pass, answers.remove) && !answers.what_fits) return HeldBack::Space;
    return std::nullopt;
}

std::optional<CopyReport> run_pass(PreparedPass pass, const PassAnswers& answers, PassContext& context) {
    if (held_back(pass, answers)) return std::nullopt;
    if (!answers.remove) pass.plan.removals = std::move(pass.songs_stay);
    pass.plan.copy_what_fits = short_of_space(pass, answers.remove);
    CopyReport report = carry_out(pass.plan, context.display, context.stop);
    add_known_damage(report, pass.plan, pass.damaged);
    return report;
}

}  // namespace copy
