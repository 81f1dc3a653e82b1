/*
 * Measures how a plan's copies fill the target (distinct folders, deepest level, files in all and
 * in the fullest folder) and hands that shape to the device's limit checks.
 */
#include "copy/plan_limits.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "copy/target_paths.h"

namespace copy {

devices::TargetShape target_shape(const CopyPlan& plan) {
    devices::TargetShape shape;
    // The length of the target's own prefix; folder paths no longer than it, the target itself
    // among them, are skipped.
    const std::size_t inside = path_in(plan.target, "").size();
    std::unordered_set<std::string> folders;
    for (const PlannedFolder& folder : plan.folders) {
        if (folder.refused || folder.path.size() <= inside) continue;
        const std::string relative = folder.path.substr(inside);
        std::size_t levels = 1;
        // Each slash adds one level and records its ancestor: "A/B/C" records "A" and "A/B", then
        // itself, with depth 3; the set counts a shared ancestor once.
        for (std::size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1)) {
            folders.insert(relative.substr(0, slash));
            ++levels;
        }
        folders.insert(relative);
        shape.depth = std::max(shape.depth, levels);
    }
    shape.folders = folders.size();
    // The plan spreads a full folder over siblings; only names too short to
    // number them leave one fuller than the device reads.
    std::unordered_map<std::string_view, std::size_t> files_in;
    for (const PlannedEntry& entry : plan.entries) {
        if (!leaves_a_file(entry.action)) continue;
        ++shape.files;
        const std::string_view destination = entry.destination;
        // Files are counted per parent folder, the part of the destination before its last slash;
        // the keys are views into the plan's own strings.
        shape.fullest_folder =
            std::max(shape.fullest_folder, ++files_in[destination.substr(0, destination.rfind('/'))]);
    }
    return shape;
}

std::vector<std::string> limit_problems(const CopyPlan& plan) {
    // With no limit set, the shape is not worked out at all.
    if (!plan.rules.limits.any()) return {};
    return devices::limit_problems(plan.rules.limits, target_shape(plan));
}

}  // namespace copy
