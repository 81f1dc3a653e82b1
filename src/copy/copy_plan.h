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

#include "copy/destination_names.h"
#include "copy/target_rules.h"
#include "playlists/playlist_writer.h"
#include "tags/device_copy.h"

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
    PlaylistText text = PlaylistText::Utf8;  // Windows-1252 for devices that read nothing else

    bool operator==(const PlannedPlaylist&) const = default;
};

struct PlannedFolder {
    std::string path;
    bool whole_chain = false;  // every missing level is made, and a failure is ignored
    bool refused = false;      // it would lie outside the target: never made, counts as failed

    bool operator==(const PlannedFolder&) const = default;
};

enum class PlannedAction {
    Copy,          // copied to its destination
    AlreadyThere,  // the target holds this source's copy there already: it stays, its line names it
    Differs,       // the target holds a different file there: it stays, the entry is skipped (and told)
    Replace,       // the target holds a different file there: a fresh copy replaces it
    Repeat,        // the same source was planned to that destination before: that copy serves this line too
    LineOnly,      // nothing is copied, only its line is written (a playlist of the list itself)
    Refused,       // nothing at all is done for it
};

struct PlannedEntry {
    std::size_t position = 0;  // in the list, from 0
    std::string source;
    PlannedAction action = PlannedAction::Copy;
    std::string destination;  // the file it goes to (empty for LineOnly and Refused)
    // Its playlist line: none when it would not fit on one line (a line break
    // in a name); the entry is then copied, but left out of the playlist.
    std::optional<std::string> line;
    // Its folder (index in CopyPlan::folders), made before anything is copied.
    // When that fails the entry goes into the target under `name` instead and
    // is listed in error.txt; for a refused folder `destination` already lies
    // in the target.
    std::optional<std::size_t> folder;
    std::string name;  // the file name wanted, when the destination got another ("(n)"): see wanted_name
    bool album_art = false;  // the album art beside the source goes beside the copy
    bool counter = false;    // "COPY n:total" while it is copied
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
                  const playlists::TCharToEntityTranslator* unicode, const PlaylistForm& form = {});

    // The line for target/`relative`; none when it would not fit on one line,
    // or when a Windows-1252 playlist cannot hold it.
    std::optional<std::string> line(std::string_view relative) const;

private:
    PlaylistForm form_;  // M3U only: WPL is XML text in UTF-8
    std::string way_to_target_;  // from the playlist's folder: "", "../", "../Stick/" or "/media/Stick/"
    playlists::WrittenFormat format_ = playlists::WrittenFormat::M3u;
    const playlists::TCharToEntityTranslator* unicode_ = nullptr;
};

// A change the target's rules made to an entry: a name made plain or short, a
// folder that was full, tags made for the device.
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
    // "Replace changed files on the target": also a copy that fails verification is replaced.
    bool replace_changed = false;
    // Copies made for a device: each is the source's audio under tags made
    // with these rules, not the source's bytes.
    std::optional<tags::CopyTags> copy_tags;
    FolderLimits limits;  // what the device reads; the plan spreads full folders already
    std::vector<ProfileChange> profile_changes;
    // What the pass needs to place an entry whose folder could not be made.
    DestinationNames names{{}, {}};
    PlaylistLines lines;
};

// Fills a plan: maps every name it makes to one the target holds, reserves
// every destination it hands out, and plans a folder that several entries
// share once.
class PlanBuilder {
public:
    // `entry_count`: how many entries the pass will add, when not one per entry of the list.
    PlanBuilder(std::string target, std::size_t list_size, const TargetRules& rules,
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

private:
    // Gives the entry its destination in `folder` (under its name, or beside)
    // and the line that names it.
    void reserve(PlannedEntry& entry, const std::string& folder, std::string_view name);
    std::string_view relative_to_target(std::string_view path) const;
    // `folder` or the first of its siblings with room for this copy, and the key its files are counted by.
    struct Room {
        std::string folder;
        std::string key;
    };
    Room folder_with_room(std::string_view folder, std::string_view name, const std::string& source);
    std::string sibling(std::string_view folder, std::size_t n) const;
    std::string folder_key(std::string_view relative) const;
    void note_change(const PlannedEntry& entry, std::string why);
    // Why the rules made `made` of `name`; empty when they did not change it.
    std::string why_renamed(std::string_view name, std::string_view made) const;

    CopyPlan plan_;
    TargetRules rules_;
    bool maps_names_ = false;
    std::unordered_map<std::string, std::size_t> files_in_;  // by folder key, with a files-per-folder limit
    std::string tags_change_;  // why every copy's bytes differ from its source's
    std::unordered_map<std::string, std::size_t> folder_index_;  // by folder key
};

// How copies made with `tags` differ from their sources, as a profile change says it.
std::string tags_change_text(const tags::CopyTags& tags);

// The file name an entry wanted on this target, before any "(n)".
std::string_view wanted_name(const PlannedEntry& entry);

// What the entry that got a name does.
PlannedAction action_for(NameOutcome outcome);

// `line` as a playlist line: nothing when it does not fit on one line.
std::optional<std::string> playlist_line(std::string line);

}  // namespace copy
