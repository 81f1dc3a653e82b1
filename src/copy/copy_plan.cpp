#include "copy/copy_plan.h"

#include "copy/device_names.h"
#include "copy/target_paths.h"
#include "platform/file_system_type.h"

namespace copy {

namespace fs = std::filesystem;

PlaylistLines::PlaylistLines(const std::string& target, const PlannedPlaylist& playlist,
                             const playlists::TCharToEntityTranslator* unicode)
    : format_(playlist.format), unicode_(unicode) {
    const fs::path folder = playlist.path.parent_path().lexically_normal();
    const fs::path way = fs::path(target).lexically_normal().lexically_relative(folder);
    if (way.empty() || !platform::same_file_system(folder, target)) {
        way_to_target_ = path_in(target, "");
    } else if (way != ".") {
        way_to_target_ = way.generic_string() + "/";
    }
}

std::optional<std::string> PlaylistLines::line(std::string_view relative) const {
    std::string line = way_to_target_;
    line += relative;
    if (!playlists::fits_on_one_line(line)) return std::nullopt;
    return playlists::written_line(line, format_, unicode_);
}

PlanBuilder::PlanBuilder(std::string target, std::size_t list_size, const TargetRules& rules,
                         std::optional<std::size_t> entry_count)
    : device_names_(rules.device_names) {
    plan_.names = DestinationNames(target, rules);
    plan_.names.expect(entry_count.value_or(list_size));
    plan_.entries.reserve(entry_count.value_or(list_size));
    plan_.target = std::move(target);
    plan_.list_size = list_size;
    plan_.replace_changed = rules.replace_changed;
}

void PlanBuilder::write_playlist(PlannedPlaylist playlist,
                                 const playlists::TCharToEntityTranslator* unicode) {
    if (!plan_.target.empty()) plan_.lines = PlaylistLines(plan_.target, playlist, unicode);
    plan_.playlist = std::move(playlist);
}

std::string PlanBuilder::made_name(std::string_view relative) const {
    if (!device_names_) return std::string(relative);
    std::string made;
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view part = relative.substr(start, slash - start);
        made += part == "." ? std::string(part) : device_name(part);
        if (slash == std::string_view::npos) return made;
        made += '/';
        start = slash + 1;
    }
}

std::size_t PlanBuilder::add_folder(std::string_view relative, bool whole_chain) {
    // Checked before the names are made: a ".." part must be refused, not renamed.
    const bool inside = stays_inside(relative);
    std::string path = path_in(plan_.target, inside && device_names_ ? made_name(relative) : relative);
    std::string key = device_names_ ? device_name_key(path) : std::string();
    const std::string& found_by = device_names_ ? key : path;
    // Most entries share a folder planned before: found without a copy of its path.
    if (const auto it = folder_index_.find(found_by); it != folder_index_.end()) return it->second;
    folder_index_.emplace(device_names_ ? std::move(key) : path, plan_.folders.size());
    plan_.folders.push_back({std::move(path), whole_chain, !inside});
    return plan_.folders.size() - 1;
}

PlannedEntry& PlanBuilder::add_copy(std::size_t position, std::string source, std::string_view name,
                                    std::string_view folder, bool whole_chain) {
    PlannedEntry& entry = plan_.entries.emplace_back();
    entry.position = position;
    entry.source = std::move(source);
    if (!is_file_name(name)) {
        entry.action = PlannedAction::Refused;
        entry.refusal = "no usable file name";
        return entry;
    }
    const std::string made = device_names_ ? device_name(name) : std::string();
    if (device_names_) name = made;
    if (folder.empty()) {
        reserve(entry, plan_.target, name);
        return entry;
    }
    entry.folder = add_folder(folder, whole_chain);
    const PlannedFolder& planned = plan_.folders[*entry.folder];
    reserve(entry, planned.refused ? plan_.target : planned.path, name);
    return entry;
}

PlannedEntry& PlanBuilder::add_line(std::size_t position, std::string source, std::string line) {
    PlannedEntry& entry = plan_.entries.emplace_back();
    entry.position = position;
    entry.source = std::move(source);
    entry.action = PlannedAction::LineOnly;
    entry.line = playlist_line(std::move(line));
    return entry;
}

void PlanBuilder::reserve(PlannedEntry& entry, const std::string& folder, std::string_view name) {
    ReservedName reserved = plan_.names.reserve(
        folder, name, static_cast<std::size_t>(&entry - plan_.entries.data()), plan_.entries);
    entry.action = action_for(reserved.outcome);
    entry.destination = std::move(reserved.path);
    if (wanted_name(entry) != name) entry.name = name;
    if (plan_.playlist) entry.line = plan_.lines.line(relative_to_target(entry.destination));
}

std::string_view PlanBuilder::relative_to_target(std::string_view path) const {
    return path.substr(path_in(plan_.target, "").size());
}

std::string_view wanted_name(const PlannedEntry& entry) {
    if (!entry.name.empty()) return entry.name;
    return playlists::entry_file_name(entry.destination);
}

PlannedAction action_for(NameOutcome outcome) {
    switch (outcome) {
        case NameOutcome::Free:
            return PlannedAction::Copy;
        case NameOutcome::AlreadyThere:
            return PlannedAction::AlreadyThere;
        case NameOutcome::Differs:
            return PlannedAction::Differs;
        case NameOutcome::Replace:
            return PlannedAction::Replace;
        case NameOutcome::Repeat:
            return PlannedAction::Repeat;
    }
    return PlannedAction::Copy;
}

std::optional<std::string> playlist_line(std::string line) {
    if (!playlists::fits_on_one_line(line)) return std::nullopt;
    return line;
}

}  // namespace copy
