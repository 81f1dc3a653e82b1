#pragma once
// What a copy pass will do, worked out before anything is touched: the
// playlist it writes, the folders it makes, and for every entry what happens
// to it, the file it goes to and the playlist line that names that file.
// Passes differ only in how they fill a plan; one executor carries every plan
// out.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "copy/copy_recipe.h"
#include "copy/destination_names.h"
#include "copy/planned_action.h"
#include "copy/target_record.h"
#include "devices/target_rules.h"
#include "playlists/playlist_writer.h"

namespace copy {

// The entries and the selection as they were when a pass started: editing the
// list while the pass runs changes nothing of what it does.
struct ListSnapshot {
    std::vector<std::string> entries;
    std::vector<std::size_t> selected;  // positions, in list order
};

struct PlannedPlaylist {
    std::filesystem::path path;
    playlists::WrittenFormat format = playlists::WrittenFormat::M3u;
    bool full_header = true;       // M3U: the "#Created with" line
    bool register_recent = false;  // offered to the recent-playlists menu once written
    bool optional = false;         // when it cannot be created the pass goes on without it, silently
    devices::PlaylistText text =
        devices::PlaylistText::Utf8;  // Windows-1252 for devices that read nothing else

    bool operator==(const PlannedPlaylist&) const = default;
};

struct PlannedFolder {
    std::string path;
    bool whole_chain = false;  // every missing level is made, and a failure is ignored
    bool refused = false;      // it would lie outside the target: never made, counts as failed

    bool operator==(const PlannedFolder&) const = default;
};

// An entry of the list as the pass plans it: where it goes (its placement;
// an entry without a playlist line is copied, but left out of the playlist),
// and how its copy is made.
struct PlannedEntry : Placement {
    std::size_t position = 0;  // in the list, from 0
    std::string source;
    Recipe recipe;  // how its copy is made
    // Its folder (index in CopyPlan::folders), made before anything is copied.
    // When that fails the entry goes into the target instead (see
    // places_in_target) and is listed in error.txt; for a refused folder
    // `destination` already lies in the target.
    std::optional<std::size_t> folder;
    std::string name;  // the file name wanted, when the destination got another ("(n)"): see wanted_name
    std::optional<double> gain_db;  // the loudness change its copy gets, when the target asks for one
    // The change it would need, a step or more, when no gain is given to its
    // format on this device: it is copied as it is.
    std::optional<double> unmatched_gain_db;
    bool album_art = false;  // the album art beside the source goes beside the copy
    bool counter = false;    // "COPY n:total" while it is copied
    // Whether a reader takes it for audio. Known only where the rules treat
    // songs apart (conversion, loudness, playlists of songs only); else taken
    // for a song. Anything else is copied as it is and never measured.
    bool song = true;
    std::string refusal;     // why nothing at all is done for it

    bool operator==(const PlannedEntry&) const = default;
};

// How a file inside the target becomes a line of the playlist: relative to
// the playlist's own folder, with "/", in the playlist's written form; an
// absolute path when the playlist lies on another file system.
class PlaylistLines {
public:
    PlaylistLines() = default;
    PlaylistLines(const std::string& target, const PlannedPlaylist& playlist,
                  const playlists::TCharToEntityTranslator* unicode, const devices::PlaylistForm& form = {});

    // The line for target/`relative`; none when it would not fit on one line,
    // when a name in it holds the playlist's separator "\", or when a
    // Windows-1252 playlist cannot hold it.
    std::optional<std::string> line(std::string_view relative) const;

private:
    devices::PlaylistForm form_;  // M3U only: WPL is XML text in UTF-8
    std::string way_to_target_;  // from the playlist's folder: "", "../", "../Stick/" or "/media/Stick/"
    playlists::WrittenFormat format_ = playlists::WrittenFormat::M3u;
    const playlists::TCharToEntityTranslator* unicode_ = nullptr;
};

// A change the target's rules made to an entry: a name made plain or short, a
// folder that was full, a copy made for the device.
struct ProfileChange {
    std::size_t entry = 0;  // index in CopyPlan::entries
    std::string why;

    bool operator==(const ProfileChange&) const = default;
};

struct CopyPlan {
    std::string target;  // empty when only a playlist is written
    std::optional<PlannedPlaylist> playlist;
    std::vector<PlannedFolder> folders;
    std::vector<PlannedEntry> entries;
    std::size_t list_size = 0;       // the counter's total: the whole list, also when a pass visits fewer
    bool writes_error_list = false;  // entries whose folder failed are listed in target/error.txt
    // The user chose to copy what fits: a file larger than the space left is
    // skipped as not fitting, and the other files are still copied.
    bool copy_what_fits = false;
    // After the flush every destination of the pass (copied now or already
    // there) is read back from the medium and compared with its source.
    bool verify = false;
    // The target's rules the plan was made by: its names, the device's limits
    // (full folders are spread already), "Replace changed files on the
    // target" (also a copy that fails verification is replaced).
    devices::TargetRules rules;
    std::vector<ProfileChange> profile_changes;
    PlaylistLines lines;  // how a destination becomes a line of the playlist
    // What the pass removes before it copies, when the target is kept in
    // step with the list (see plan_removals); empty otherwise.
    Removals removals;
};

// Where the entries at `entries` (positions in plan.entries, in order) go
// when their folders could not be made: into the target, each under a name
// that no other entry of the plan is given, found as the plan finds names.
std::vector<Placement> places_in_target(const CopyPlan& plan, const std::vector<std::size_t>& entries);

// What shapes every copy of a plan besides its layout: the target's rules,
// the gains measured for its songs (none: the copies are not matched in
// loudness), and the folder that keeps the converted copies.
struct PlanSettings {
    PlanSettings(devices::TargetRules target_rules = {}, devices::GainTable song_gains = {},
                 std::filesystem::path conversion_folder = {})
        : rules(std::move(target_rules)),
          gains(std::move(song_gains)),
          conversions(std::move(conversion_folder)) {}

    devices::TargetRules rules;
    devices::GainTable gains;
    std::filesystem::path conversions;
};

// Fills a plan: maps every name it makes to one the target holds, reserves
// every destination it hands out, and plans a folder that several entries
// share once.
class PlanBuilder {
public:
    // `entry_count`: how many entries the pass will add, when not one per entry of the list.
    PlanBuilder(std::string target, std::size_t list_size, const PlanSettings& settings,
                std::optional<std::size_t> entry_count = std::nullopt);

    // The playlist the pass writes; lines lead from its folder to the copies.
    void write_playlist(PlannedPlaylist playlist,
                        const playlists::TCharToEntityTranslator* unicode = nullptr);

    // `relative` (parts separated by "/") with each part made one the target
    // holds; as it is on targets that hold every name.
    std::string made_name(std::string_view relative) const;

    // The folder target/`relative` (made_name applies): made one level deep,
    // or with `whole_chain` every missing level. One that would not stay
    // inside the target is planned as refused.
    std::size_t add_folder(std::string_view relative, bool whole_chain);

    // An entry copied under `name` into target/`folder` (flat when `folder` is
    // empty); refused when `name` cannot be a file name. When the folder holds
    // as many files as the target's limit allows, the copy goes into the next
    // sibling folder with room: "Album (2)", "Album (3)", ... (in the target,
    // "<target's name> (2)", ...).
    PlannedEntry& add_copy(std::size_t position, std::string source, std::string_view name,
                           std::string_view folder = {}, bool whole_chain = false);

    // An entry that is not copied, only listed with `line`.
    PlannedEntry& add_line(std::size_t position, std::string source, std::string line);

    CopyPlan& plan() { return plan_; }
    CopyPlan finish() { return std::move(plan_); }

private:
    PlannedEntry& new_entry(std::size_t position, std::string source);
    // `name` as the target's rules make it (where they make names), the change noted for the entry.
    std::string name_for_target(const PlannedEntry& entry, std::string_view name, std::string_view folder);
    // `folder` or the first of its siblings with room for this copy (the device reads so many files in
    // one), and the key its files are counted by.
    struct Room {
        std::string folder;
        std::string key;
    };
    Room room_for(const PlannedEntry& entry, std::string_view folder, std::string_view name);
    Room folder_with_room(std::string_view folder, std::string_view name, const std::string& source);
    // Gives the entry its destination in `folder` (under its name, or beside)
    // and the line that names it.
    void reserve(PlannedEntry& entry, const std::string& folder, std::string_view name);
    std::string_view relative_to_target(std::string_view path) const;
    std::string sibling(std::string_view folder, std::size_t n) const;
    std::string folder_key(std::string_view relative) const;
    std::size_t index_of(const PlannedEntry& entry) const;
    void note_change(const PlannedEntry& entry, std::string why);

    CopyPlan plan_;
    devices::TargetRules rules_;
    const devices::GainTable& gains_;
    std::filesystem::path conversions_;
    bool maps_names_ = false;
    bool tells_songs_apart_ = false;  // every entry is read to learn whether it is a song
    DestinationNames names_;
    Recipe tag_recipe_;              // how the pass makes the copy of an MP3 file
    std::string tag_recipe_change_;  // how such copies differ from their sources
    std::unordered_map<std::string, std::size_t> files_in_;  // by folder key, with a files-per-folder limit
    std::unordered_map<std::string, std::size_t> folder_index_;  // by folder key
};

// Whether the playlist leaves the entry out on purpose: it is no song, and
// the device's playlist names only songs. Its copy is made all the same, and
// it is not told as left out.
bool kept_out_of_playlist(const PlannedEntry& entry, const devices::TargetRules& rules);

// The file name an entry wanted on this target, before any "(n)".
std::string_view wanted_name(const PlannedEntry& entry);

// `line` as a playlist line: nothing when it does not fit on one line.
std::optional<std::string> playlist_line(std::string line);

}  // namespace copy
