#include "copy/copy_plan.h"

#include <algorithm>
#include <unordered_set>

#include "copy/ascii_names.h"
#include "copy/device_names.h"
#include "copy/target_paths.h"
#include "platform/code_pages.h"
#include "platform/file_system_type.h"

namespace copy {

namespace fs = std::filesystem;

PlaylistLines::PlaylistLines(const std::string& target, const PlannedPlaylist& playlist,
                             const playlists::TCharToEntityTranslator* unicode, const PlaylistForm& form)
    : form_(playlist.format == playlists::WrittenFormat::M3u ? form : PlaylistForm()),
      format_(playlist.format),
      unicode_(unicode) {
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
    if (form_.separator != '/') std::replace(line.begin(), line.end(), '/', form_.separator);
    // The line stays UTF-8 in the plan; the playlist is turned into Windows-1252 as it is written.
    if (form_.text == PlaylistText::Windows1252 &&
        platform::to_utf8(platform::from_utf8(line, "CP1252"), "CP1252") != line)
        return std::nullopt;
    return playlists::written_line(line, format_, unicode_);
}

PlanBuilder::PlanBuilder(std::string target, std::size_t list_size, const TargetRules& rules,
                         std::optional<std::size_t> entry_count)
    : rules_(rules),
      maps_names_(rules.device_names || rules.ascii_names || rules.max_name_length > 0) {
    plan_.names = DestinationNames(target, rules);
    plan_.names.expect(entry_count.value_or(list_size));
    plan_.entries.reserve(entry_count.value_or(list_size));
    plan_.target = std::move(target);
    plan_.list_size = list_size;
    plan_.replace_changed = rules.replace_changed;
    plan_.copy_tags = rules.copy_tags;
    plan_.limits = rules.limits;
    if (rules.copy_tags) tags_change_ = tags_change_text(*rules.copy_tags);
}

void PlanBuilder::write_playlist(PlannedPlaylist playlist,
                                 const playlists::TCharToEntityTranslator* unicode) {
    if (playlist.format == playlists::WrittenFormat::M3u) playlist.text = rules_.playlist.text;
    if (!plan_.target.empty()) plan_.lines = PlaylistLines(plan_.target, playlist, unicode, rules_.playlist);
    plan_.playlist = std::move(playlist);
}

std::string PlanBuilder::made_name(std::string_view relative) const {
    if (!maps_names_ || relative.empty()) return std::string(relative);
    std::string made;
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view part = relative.substr(start, slash - start);
        made += part == "." ? std::string(part) : target_name(part, rules_);
        if (slash == std::string_view::npos) return made;
        made += '/';
        start = slash + 1;
    }
}

std::size_t PlanBuilder::add_folder(std::string_view relative, bool whole_chain) {
    // Checked before the names are made: a ".." part must be refused, not renamed.
    const bool inside = stays_inside(relative);
    std::string path = path_in(plan_.target, inside && maps_names_ ? made_name(relative) : relative);
    std::string key = rules_.device_names ? device_name_key(path) : std::string();
    const std::string& found_by = rules_.device_names ? key : path;
    // Most entries share a folder planned before: found without a copy of its path.
    if (const auto it = folder_index_.find(found_by); it != folder_index_.end()) return it->second;
    folder_index_.emplace(rules_.device_names ? std::move(key) : path, plan_.folders.size());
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
    const std::string made = maps_names_ ? target_name(name, rules_) : std::string();
    if (maps_names_) {
        if (std::string why = why_renamed(name, made); !why.empty()) note_change(entry, std::move(why));
        if (folder != made_name(folder)) note_change(entry, "folder name made for the device");
        name = made;
    }
    Room room;
    if (rules_.limits.files_per_folder > 0) {
        room = folder_with_room(folder, name, entry.source);
        if (room.folder != folder) {
            note_change(entry, "folder full (" + std::to_string(rules_.limits.files_per_folder) +
                                   " files): into " + made_name(room.folder));
            folder = room.folder;
        }
    }
    if (folder.empty()) {
        reserve(entry, plan_.target, name);
    } else {
        entry.folder = add_folder(folder, whole_chain);
        const PlannedFolder& planned = plan_.folders[*entry.folder];
        reserve(entry, planned.refused ? plan_.target : planned.path, name);
    }
    if (rules_.limits.files_per_folder > 0 && entry.action != PlannedAction::Repeat) ++files_in_[room.key];
    const bool written = entry.action == PlannedAction::Copy || entry.action == PlannedAction::Replace;
    if (written && !tags_change_.empty()) note_change(entry, tags_change_);
    return entry;
}

PlanBuilder::Room PlanBuilder::folder_with_room(std::string_view folder, std::string_view name,
                                                const std::string& source) {
    std::unordered_set<std::string> tried;
    for (std::size_t n = 1;; ++n) {
        std::string candidate = n == 1 ? std::string(folder) : sibling(folder, n);
        std::string key = folder_key(candidate);
        // A name too short to tell the siblings apart: the folder takes more
        // than the device reads, and the limits' message tells.
        if (!tried.insert(key).second) return {std::string(folder), folder_key(folder)};
        if (files_in_[key] < rules_.limits.files_per_folder) return {std::move(candidate), std::move(key)};
        // Folders fill in turn: a source listed again finds its copy in a full one.
        const std::string path = path_in(plan_.target, made_name(candidate));
        if (plan_.names.gives_to(path, name, source, plan_.entries)) return {std::move(candidate), std::move(key)};
    }
}

std::string PlanBuilder::sibling(std::string_view folder, std::size_t n) const {
    const std::string suffix = " (" + std::to_string(n) + ")";
    const std::size_t slash = folder.rfind('/');
    const std::string_view parent = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
    // The target's own files overflow into folders inside it named after it.
    const std::string own = fs::path(plan_.target).lexically_normal().filename().string();
    std::string last = made_name(folder.empty() ? std::string_view(own.empty() ? "Music" : own)
                                                : folder.substr(parent.size()));
    // The number must survive the device's longest name; a name too short
    // for both keeps only the number.
    if (rules_.max_name_length == 0) return std::string(parent) + last + suffix;
    if (rules_.max_name_length <= suffix.size()) return std::string(parent) + std::to_string(n);
    return std::string(parent) + name_within(last, rules_.max_name_length - suffix.size()) + suffix;
}

std::string PlanBuilder::folder_key(std::string_view relative) const {
    const std::string made = made_name(relative);
    return rules_.device_names ? device_name_key(made) : made;
}

void PlanBuilder::note_change(const PlannedEntry& entry, std::string why) {
    const auto index = static_cast<std::size_t>(&entry - plan_.entries.data());
    // One change per entry, telling every reason.
    if (!plan_.profile_changes.empty() && plan_.profile_changes.back().entry == index) {
        plan_.profile_changes.back().why += "; " + why;
        return;
    }
    plan_.profile_changes.push_back({index, std::move(why)});
}

std::string PlanBuilder::why_renamed(std::string_view name, std::string_view made) const {
    if (name == made) return {};
    std::string why;
    const auto add = [&why](std::string_view reason) {
        if (!why.empty()) why += ", ";
        why += reason;
    };
    const std::string ascii = rules_.ascii_names ? ascii_name(name) : std::string(name);
    if (ascii != name) add("name in ASCII");
    const std::string device = rules_.device_names ? device_name(ascii) : ascii;
    if (device != ascii) add("name safe for the device");
    if (rules_.max_name_length > 0 && made != device)
        add("name shortened to " + std::to_string(rules_.max_name_length) + " characters");
    return why;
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

std::string tags_change_text(const tags::CopyTags& tags) {
    std::string why = tags.form == tags::TagForm::Id3v23WithId3v1 ? "tags ID3v2.3 + ID3v1" : "tags as they are";
    switch (tags.render.pictures) {
        case tags::PictureRule::Keep:
            return why;
        case tags::PictureRule::Baseline:
            return why + ", pictures baseline JPEG at most " + std::to_string(tags.render.max_picture_side) +
                   " pixels";
        case tags::PictureRule::Remove:
            return why + ", pictures removed";
    }
    return why;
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
