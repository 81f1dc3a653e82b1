/*
 * Builds copy plans: PlanBuilder gathers the entries, the folders they need and the reasons a copy
 * differs from its source, and PlaylistLines turns a path relative to the target into a playlist
 * line. For each entry, new_entry picks how it is written (whole, with new tags, gained or
 * converted), and add_copy then names it for the device, finds a folder with room and reserves its
 * destination through the shared DestinationNames. write_playlist must come before the copies are
 * added, since reserve only makes lines once a playlist is planned. places_in_target places chosen
 * entries flat in the target again, keeping the names the plan already gave there.
 */
#include "copy/copy_plan.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "audio/gain_table.h"
#include "audio/global_gain.h"
#include "audio/source_format.h"
#include "copy/target_paths.h"
#include "devices/device_names.h"
#include "platform/code_pages.h"
#include "platform/file_system_type.h"
#include "formats/format_summary.h"

namespace copy {

namespace fs = std::filesystem;

PlaylistLines::PlaylistLines(const std::string& target, const PlannedPlaylist& playlist,
                             const playlists::TCharToEntityTranslator* unicode,
                             const devices::PlaylistForm& form)
    : form_(playlist.format == playlists::WrittenFormat::M3u ? form : devices::PlaylistForm()),
      format_(playlist.format),
      unicode_(unicode) {
    const fs::path folder = playlist.path.parent_path().lexically_normal();
    const fs::path way = fs::path(target).lexically_normal().lexically_relative(folder);
    // With no relative way (such as another root) or another file system, lines carry the target's
    // full path; a playlist in the target itself gets an empty prefix.
    if (way.empty() || !platform::same_file_system(folder, target)) {
        way_to_target_ = path_in(target, "");
    } else if (way != ".") {
        // A playlist at target/Playlists/mix.m3u gives way "..", so lines start "../".
        way_to_target_ = way.generic_string() + "/";
    }
}

// Gives no line when the text spans lines, holds the device's separator, or would not survive the
// Windows-1252 form; the caller keeps the entry without a line.
std::optional<std::string> PlaylistLines::line(std::string_view relative) const {
    std::string line = way_to_target_;
    line += relative;
    if (!playlists::fits_on_one_line(line)) return std::nullopt;
    if (form_.separator != '/') {
        // A name that holds the device's separator would be read as two names.
        if (line.find(form_.separator) != std::string::npos) return std::nullopt;
        // With separator '\' the line "../Pop/a.mp3" becomes "..\Pop\a.mp3".
        std::replace(line.begin(), line.end(), '/', form_.separator);
    }
    // The line stays UTF-8 in the plan; the playlist is turned into Windows-1252 as it is written.
    if (form_.text == devices::PlaylistText::Windows1252 &&
        platform::to_utf8(platform::from_utf8(line, "CP1252"), "CP1252") != line)
        return std::nullopt;
    return playlists::written_line(line, format_, unicode_);
}

// maps_names_ is set when any naming rule is on, and tells_songs_apart_ when a rule treats songs
// and other files differently; both spare work on targets that need neither.
PlanBuilder::PlanBuilder(std::string target, std::size_t list_size, const PlanSettings& settings,
                         std::optional<std::size_t> entry_count)
    : rules_(settings.rules),
      gains_(settings.gains),
      conversions_(settings.conversions),
      maps_names_(rules_.device_names || rules_.ascii_names || rules_.max_name_length > 0),
      tells_songs_apart_(rules_.conversion || rules_.loudness.mode != devices::LoudnessMode::Off ||
                         rules_.playlist.songs_only),
      names_(target, rules_),
      tag_recipe_(rules_.copy_tags ? Recipe(NewTags{*rules_.copy_tags}) : Recipe(WholeFile{})),
      tag_recipe_change_(recipe_change_text(tag_recipe_)) {
    names_.expect(entry_count.value_or(list_size));
    // Reserving the expected count keeps the references that new_entry and add_copy return
    // pointing into the vector while entries are added up to that count.
    plan_.entries.reserve(entry_count.value_or(list_size));
    plan_.target = std::move(target);
    plan_.list_size = list_size;
    plan_.rules = rules_;
}

void PlanBuilder::write_playlist(PlannedPlaylist playlist,
                                 const playlists::TCharToEntityTranslator* unicode) {
    if (playlist.format == playlists::WrittenFormat::M3u) playlist.text = rules_.playlist.text;
    // With an empty target no lines are made, since the playlist's way to the target cannot be
    // found.
    if (!plan_.target.empty()) plan_.lines = PlaylistLines(plan_.target, playlist, unicode, rules_.playlist);
    plan_.playlist = std::move(playlist);
}

std::string PlanBuilder::made_name(std::string_view relative) const {
    // Splits on '/' and maps each part through target_name, keeping "." parts: "Pop/Rock" becomes
    // the device names of "Pop" and "Rock" joined by '/'.
    if (!maps_names_ || relative.empty()) return std::string(relative);
    std::string made;
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        // When no slash is left, substr(start, npos - start) takes the rest of the text.
        const std::string_view part = relative.substr(start, slash - start);
        made += part == "." ? std::string(part) : devices::target_name(part, rules_).name;
        if (slash == std::string_view::npos) return made;
        made += '/';
        start = slash + 1;
    }
}

// Returns the index of the folder in plan_.folders; a folder asked for again returns its first
// index and keeps the whole_chain value it was first planned with.
std::size_t PlanBuilder::add_folder(std::string_view relative, bool whole_chain) {
    // Checked before the names are made: a ".." part must be refused, not renamed.
    const bool inside = stays_inside(relative);
    std::string path = path_in(plan_.target, inside && maps_names_ ? made_name(relative) : relative);
    const bool folds = devices::compares_without_case(rules_);
    // On a device that ignores case, "Pop" and "POP" share one key and so one folder.
    std::string key = folds ? devices::device_name_key(path) : std::string();
    const std::string& found_by = folds ? key : path;
    // Most entries share a folder planned before: found without a copy of its path.
    if (const auto it = folder_index_.find(found_by); it != folder_index_.end()) return it->second;
    folder_index_.emplace(folds ? std::move(key) : path, plan_.folders.size());
    // A folder that leaves the target is still planned but marked refused, and copies meant for it
    // go into the target itself.
    plan_.folders.push_back({std::move(path), whole_chain, !inside});
    return plan_.folders.size() - 1;
}

PlannedEntry& PlanBuilder::new_entry(std::size_t position, std::string source) {
    PlannedEntry& entry = plan_.entries.emplace_back();
    entry.position = position;
    entry.source = std::move(source);
    // A file that is no song (a folder's picture, a text) is copied as it is.
    std::optional<audio::SongFormat> song;
    if (tells_songs_apart_) {
        song = audio::song_format(entry.source);
        entry.song = song.has_value();
        // A file that is not a song keeps the default recipe and gets no gain.
        if (!entry.song) return entry;
    }
    // Tags are made anew only where they are ID3: other formats are copied as
    // they are, or converted when the device does not play them.
    const devices::SongGain* gain = nullptr;
    if (const auto found = gains_.find(entry.source); found != gains_.end()) gain = &found->second;
    if (formats::has_mpeg_extension(entry.source)) {
        entry.recipe = tag_recipe_;
        if (gain) {
            // The MP3 gain moves in whole steps: two steps give gain_db of 2 × step_db, and zero
            // steps keep the tag recipe.
            const int steps = audio::mp3_steps(*gain);
            entry.gain_db = steps * audio::step_db;
            if (steps != 0) entry.recipe = Gained{rules_.copy_tags.value_or(tags::CopyTags{}), steps};
        }
    } else if (rules_.conversion && audio::unplayed(*song, rules_.plays)) {
        // The rules convert: the song was read above.
        if (gain) entry.gain_db = audio::sample_gain_db(*gain);
        const double gain_db = entry.gain_db.value_or(0);
        entry.recipe = Converted{*rules_.conversion, song->format, song->seconds, gain_db, false, conversions_};
    } else if (gain && song && std::abs(audio::sample_gain_db(*gain)) >= audio::step_db) {
        // A song the device plays, a step or more from the others: a format
        // without a gain gets one by a new encoding where the rules convert.
        const double wanted = audio::sample_gain_db(*gain);
        if (rules_.conversion && audio::carries_no_gain(*song)) {
            entry.gain_db = wanted;
            entry.recipe =
                Converted{*rules_.conversion, song->format, song->seconds, wanted, true, conversions_};
        } else {
            // Recorded so the report can tell that this song's loudness was not matched.
            entry.unmatched_gain_db = wanted;
        }
    }
    return entry;
}

PlannedEntry& PlanBuilder::add_copy(std::size_t position, std::string source, std::string_view name,
                                    std::string_view folder, bool whole_chain) {
    PlannedEntry& entry = new_entry(position, std::move(source));
    const bool converted = std::holds_alternative<Converted>(entry.recipe);
    const bool gained = std::holds_alternative<Gained>(entry.recipe);
    // A converted copy is an MP3: its name says so.
    const std::string mp3_name =
        converted ? std::filesystem::path(name).replace_extension(".mp3").string() : std::string();
    if (converted) name = mp3_name;
    if (!is_file_name(name)) {
        entry.action = PlannedAction::Refused;
        entry.refusal = "no usable file name";
        return entry;
    }
    // Most targets hold every name: no copy of it is made then.
    const std::string made = maps_names_ ? name_for_target(entry, name, folder) : std::string();
    if (maps_names_) name = made;
    const Room room =
        rules_.limits.files_per_folder > 0 ? room_for(entry, folder, name) : Room{std::string(folder), {}};
    if (room.folder.empty()) {
        reserve(entry, plan_.target, name);
    } else {
        entry.folder = add_folder(room.folder, whole_chain);
        const PlannedFolder& planned = plan_.folders[*entry.folder];
        // A refused folder sends its copy into the target itself.
        reserve(entry, planned.refused ? plan_.target : planned.path, name);
    }
    // A Repeat entry reuses an earlier copy, so it takes no room in the folder.
    if (rules_.limits.files_per_folder > 0 && entry.action != PlannedAction::Repeat) ++files_in_[room.key];
    // Every copy written with a changed tag recipe is noted in the profile changes, and so is
    // every converted or gained copy.
    if (writes_a_copy(entry.action) && !tag_recipe_change_.empty() && entry.recipe == tag_recipe_)
        note_change(entry, tag_recipe_change_);
    if (writes_a_copy(entry.action) && (converted || gained))
        note_change(entry, recipe_change_text(entry.recipe));
    return entry;
}

std::string PlanBuilder::name_for_target(const PlannedEntry& entry, std::string_view name,
                                         std::string_view folder) {
    // why is empty when the name was taken as it is; otherwise it gives the reason against the
    // longest name allowed.
    devices::TargetName made = devices::target_name(name, rules_);
    if (std::string why = made.why(rules_.max_name_length); !why.empty()) note_change(entry, std::move(why));
    if (folder != made_name(folder)) note_change(entry, "folder name made for the device");
    return std::move(made.name);
}

PlanBuilder::Room PlanBuilder::room_for(const PlannedEntry& entry, std::string_view folder,
                                        std::string_view name) {
    Room room = folder_with_room(folder, name, entry.source);
    // With a limit of 999 and a full "Pop", this notes "folder full (999 files): into Pop (2)".
    if (room.folder != folder)
        note_change(entry, "folder full (" + std::to_string(rules_.limits.files_per_folder) +
                               " files): into " + made_name(room.folder));
    return room;
}

PlanBuilder::Room PlanBuilder::folder_with_room(std::string_view folder, std::string_view name,
                                                const std::string& source) {
    std::unordered_set<std::string> tried;
    // Tries the folder, then "(2)", "(3)" and so on, until one has room or already holds this
    // source's copy.
    for (std::size_t n = 1;; ++n) {
        std::string candidate = n == 1 ? std::string(folder) : sibling(folder, n);
        std::string key = folder_key(candidate);
        // A name too short to tell the siblings apart: the folder takes more
        // than the device reads, and the limits' message tells.
        if (!tried.insert(key).second) return {std::string(folder), folder_key(folder)};
        // files_in_ is counted per key, so folders whose names the device reads alike fill
        // together.
        if (files_in_[key] < rules_.limits.files_per_folder) return {std::move(candidate), std::move(key)};
        // Folders fill in turn: a source listed again finds its copy in a full one.
        const std::string path = path_in(plan_.target, made_name(candidate));
        if (names_.gives_to(path, name, source, plan_.entries)) return {std::move(candidate), std::move(key)};
    }
}

std::string PlanBuilder::sibling(std::string_view folder, std::size_t n) const {
    // For "Pop/Rock" and n = 2 the result is "Pop/Rock (2)"; for the target's own folder it is the
    // target's name (or "Music") with the suffix.
    const std::string suffix = " (" + std::to_string(n) + ")";
    const std::size_t slash = folder.rfind('/');
    const std::string_view parent =
        slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
    // The target's own files overflow into folders inside it named after it.
    const std::string own = fs::path(plan_.target).lexically_normal().filename().string();
    std::string last = made_name(folder.empty() ? std::string_view(own.empty() ? "Music" : own)
                                                : folder.substr(parent.size()));
    // The number must survive the device's longest name; a name too short
    // for both keeps only the number.
    if (rules_.max_name_length == 0) return std::string(parent) + last + suffix;
    // With a longest name of 3, the suffix " (2)" (4 characters) does not fit, so the folder is
    // "Pop/2".
    if (rules_.max_name_length <= suffix.size()) return std::string(parent) + std::to_string(n);
    // With a longest name of 10, the last part is cut to 6 characters so that " (2)" still fits.
    return std::string(parent) + devices::name_within(last, rules_.max_name_length - suffix.size()) + suffix;
}

std::string PlanBuilder::folder_key(std::string_view relative) const {
    // The key is taken from the device name, so it matches how the device will see the folder.
    const std::string made = made_name(relative);
    return devices::name_key(rules_, made);
}

std::size_t PlanBuilder::index_of(const PlannedEntry& entry) const {
    // Valid only for a reference into plan_.entries; the index is its place in that vector.
    return static_cast<std::size_t>(&entry - plan_.entries.data());
}

void PlanBuilder::note_change(const PlannedEntry& entry, std::string why) {
    const std::size_t index = index_of(entry);
    // One change per entry, telling every reason.
    if (!plan_.profile_changes.empty() && plan_.profile_changes.back().entry == index) {
        plan_.profile_changes.back().why += "; " + why;
        return;
    }
    plan_.profile_changes.push_back({index, std::move(why)});
}

PlannedEntry& PlanBuilder::add_line(std::size_t position, std::string source, std::string line) {
    PlannedEntry& entry = new_entry(position, std::move(source));
    // A LineOnly entry is not copied; its line is used as given and only checked to fit on one
    // line, not passed through PlaylistLines.
    entry.action = PlannedAction::LineOnly;
    if (!kept_out_of_playlist(entry, rules_)) entry.line = playlist_line(std::move(line));
    return entry;
}

void PlanBuilder::reserve(PlannedEntry& entry, const std::string& folder, std::string_view name) {
    // Only the Placement part of the entry is overwritten; recipe, gain and song flag stay as
    // new_entry set them.
    static_cast<Placement&>(entry) = names_.reserve(folder, name, index_of(entry), plan_.entries);
    // The asked-for name is kept only when the destination's file name differs from it, so
    // wanted_name can still return it.
    if (wanted_name(entry) != name) entry.name = name;
    if (plan_.playlist && !kept_out_of_playlist(entry, rules_))
        entry.line = plan_.lines.line(relative_to_target(entry.destination));
}

std::string_view PlanBuilder::relative_to_target(std::string_view path) const {
    // Assumes path starts with the target's prefix, as every destination reserved in the target
    // does.
    return path.substr(path_in(plan_.target, "").size());
}

std::vector<Placement> places_in_target(const CopyPlan& plan, const std::vector<std::size_t>& entries) {
    // A fresh set of names is used, so only the names held below take part in the new placing.
    DestinationNames names(plan.target, plan.rules);
    // The names the plan gave in the target stay theirs, and so do those it
    // wanted there when a different file sent the copy beside.
    const std::string inside = path_in(plan.target, "");
    const auto in_target = [&](std::string_view path) {
        // True only for a file directly in the target, not in a folder below it.
        return path.starts_with(inside) && path.find('/', inside.size()) == std::string_view::npos;
    };
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const PlannedEntry& entry = plan.entries[i];
        if (entry.destination.empty() || !in_target(entry.destination)) continue;
        // The false/true flag marks a destination actually given versus a name only wanted there.
        names.hold(entry.destination, {i, false});
        if (!entry.name.empty()) names.hold(path_in(plan.target, entry.name), {i, true});
    }
    std::vector<Placement> places;
    for (const std::size_t i : entries) {
        // Each chosen entry is reserved flat in the target under the name it wanted.
        Placement& place = places.emplace_back(names.reserve(plan.target, wanted_name(plan.entries[i]), i, plan.entries));
        if (plan.playlist && !kept_out_of_playlist(plan.entries[i], plan.rules))
            place.line = plan.lines.line(std::string_view(place.destination).substr(inside.size()));
    }
    return places;
}

bool kept_out_of_playlist(const PlannedEntry& entry, const devices::TargetRules& rules) {
    // Only when the rules list songs alone is a file that is not a song left out.
    return !entry.song && rules.playlist.songs_only;
}

std::string_view wanted_name(const PlannedEntry& entry) {
    if (!entry.name.empty()) return entry.name;
    // Falls back on the file name of the destination when no other name was asked for.
    return playlists::entry_file_name(entry.destination);
}

std::optional<std::string> playlist_line(std::string line) {
    // A line that would span lines is dropped, leaving the entry without a line.
    if (!playlists::fits_on_one_line(line)) return std::nullopt;
    return line;
}

}  // namespace copy
