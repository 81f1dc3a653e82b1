#include "copy/copy_plan.h"

#include "copy/target_paths.h"

namespace copy {

PlanBuilder::PlanBuilder(std::string target, std::size_t list_size) {
    plan_.target = std::move(target);
    plan_.list_size = list_size;
}

std::size_t PlanBuilder::add_folder(PlannedFolder folder) {
    const auto [it, added] = folder_index_.try_emplace(folder.path, plan_.folders.size());
    if (added) plan_.folders.push_back(std::move(folder));
    return it->second;
}

PlannedEntry& PlanBuilder::add_entry(std::size_t position, std::string source, std::string_view name) {
    PlannedEntry& entry = plan_.entries.emplace_back();
    entry.position = position;
    entry.source = std::move(source);
    if (!is_file_name(name)) {
        entry.copy = false;
        entry.refusal = "no usable file name";
        return entry;
    }
    entry.placement = {path_in(plan_.target, name), line_to(name)};
    entry.in_target = entry.placement;
    return entry;
}

PlannedEntry& PlanBuilder::add_line(std::size_t position, std::string source, std::string line) {
    PlannedEntry& entry = plan_.entries.emplace_back();
    entry.position = position;
    entry.source = std::move(source);
    entry.copy = false;
    entry.placement.line = playlist_line(std::move(line));
    return entry;
}

void PlanBuilder::place_in_folder(PlannedEntry& entry, std::string_view relative, bool whole_chain) {
    if (!entry.refusal.empty()) return;
    const std::string folder = path_in(plan_.target, relative);
    const bool inside = stays_inside(relative);
    entry.folder = add_folder({folder, whole_chain, !inside});
    if (!inside) return;
    const std::string_view name = playlists::entry_file_name(entry.in_target.destination);
    entry.placement = {path_in(folder, name), line_to(path_in(relative, name))};
}

void PlanBuilder::lines_from(std::string_view relative_folder) { way_back_ = way_back(relative_folder); }

std::optional<std::string> PlanBuilder::line_to(std::string_view relative) const {
    return playlist_line(way_back_ + std::string(relative));
}

std::optional<std::string> playlist_line(std::string line) {
    if (!playlists::fits_on_one_line(line)) return std::nullopt;
    return line;
}

}  // namespace copy
