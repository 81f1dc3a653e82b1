/*
 * Renames, before anything is copied, each copy that an earlier pass made and that the plan moves,
 * using that earlier pass's record of the file.
 */
#include "copy/copy_moves.h"

#include "copy/target_paths.h"
#include "platform/inside_folder.h"

namespace copy {

std::vector<bool> move_copies(const std::string& target, const std::vector<Placement>& placed,
                              const PassRecord& record, std::stop_token stop) {
    std::vector<bool> moved(placed.size(), false);
    for (std::size_t i = 0; i < placed.size() && !stop.stop_requested(); ++i) {
        if (placed[i].action != PlannedAction::Move) continue;
        const MadeFile* made = record.earlier_song(placed[i].from);
        const std::optional<std::string> from = relative_to_target(target, placed[i].from);
        const std::optional<std::string> to = relative_to_target(target, placed[i].destination);
        // An entry with no record from an earlier pass, or with a path that does not lie in the
        // target, stays false and so is copied.
        if (!made || !from || !to) continue;
        // A move counts as done when move_inside reports no failure; the check lets the rename go
        // ahead only while the file's status still matches what the earlier pass recorded.
        moved[i] = !platform::move_inside(target, *from, *to, [made](const struct ::stat& status) {
            return state_of(*made, status) == MadeState::Ours;
        });
    }
    return moved;
}

}  // namespace copy
