#pragma once
// One way through a copy pass for every front end. prepare_pass does all that
// comes before the first file is written; the front end then answers the
// questions the prepared pass asks (the window with its dialogs, the console
// with its options), and run_pass carries it out with those answers.

#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "audio/cache_folders.h"
#include "copy/copy_display.h"
#include "copy/copy_passes.h"
#include "copy/copy_report.h"
#include "copy/space_needed.h"
#include "copy/tag_values.h"

namespace copy {

enum class PassKind { CopyAll, WithPlaylist, PlaylistOnly, Selected, ByTag, Advanced, Numbered };

// What a front end asks for.
struct PassRequest {
    PassKind kind = PassKind::CopyAll;
    ListSnapshot list = {};
    std::string target = {};                      // every pass but PlaylistOnly
    std::optional<PlaylistChoice> playlist = {};  // WithPlaylist, PlaylistOnly, Selected
    const playlists::TCharToEntityTranslator* unicode = nullptr;  // WPL's Unicode form
    std::optional<AdvancedChoice> advanced = {};                  // Advanced
    std::vector<std::string> tag_values = {};  // one per entry: ByTag's values, Advanced's albums
    devices::TargetRules rules = {};
    bool mirror = false;  // find what left the list, to remove it, and our copies to move
    bool verify = false;  // read every copy back once the data is on the medium
};

// What a pass works with besides the request: where it shows itself, what
// stops it, where its caches are (the front end asks the environment, logic
// does not), and whether it only plans (a dry run writes nothing anywhere:
// no re-lay is finished, nothing is measured into a cache).
struct PassContext {
    CopyDisplay& display;
    std::stop_token stop;
    audio::CacheFolders caches;
    bool dry_run = false;
};

// A pass worked out and ready to run: its plan (with the moves and the
// removals, when the request asked for the mirror), what the device cannot
// read of it, and the room it needs.
struct PreparedPass {
    CopyPlan plan;
    std::vector<std::string> limit_problems;
    SpaceFigures space;
    // The removals when the songs that left the list stay: only the album art
    // and folders the moves empty.
    Removals songs_stay = {};
};

// Why a pass cannot start on its target (an interrupted re-lay that cannot be
// finished, a work folder that is a link), said for the user.
struct PassRefused {
    std::string why;
};
// The front end stopped the pass while it was prepared; nothing was written.
struct PassStopped {};

using Preparation = std::variant<PreparedPass, PassRefused, PassStopped>;

// Finishes a re-lay an ended pass left (not in a dry run), measures the songs
// when the copies are matched in loudness (showing MEASURE n:total), plans,
// plans the moves and removals, and works out the device's limits and the space.
Preparation prepare_pass(const PassRequest& request, PassContext& context);

// A front end's answers to what a prepared pass asks, in this order.
struct PassAnswers {
    bool remove = false;          // remove the songs that left the list
    bool despite_limits = false;  // copy although the device cannot read all the copies
    bool what_fits = false;       // copy what fits when the copies need more room than there is
};

// The room figures once the songs that left the list are removed or not, as
// `remove` says; whether the copies then need more room than the target has.
SpaceFigures space_after(const PreparedPass& pass, bool remove);
bool short_of_space(const PreparedPass& pass, bool remove);

// What holds a prepared pass back, by the answers: nothing is written then.
enum class HeldBack { Limits, Space };
std::optional<HeldBack> held_back(const PreparedPass& pass, const PassAnswers& answers);

// Carries the pass out with the answers (see carry_out: it throws as that
// does); nothing when the answers hold it back.
std::optional<CopyReport> run_pass(PreparedPass pass, const PassAnswers& answers, PassContext& context);

}  // namespace copy
