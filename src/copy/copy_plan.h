#pragma once
// What a copy pass will do, worked out before anything is touched: the
// playlist it writes, the folders it makes, and for every entry its
// destination and playlist line. Passes differ only in how they fill a plan;
// one executor carries every plan out.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
    bool register_recent = false;  // offered to the recent-playlists menu just before it is written
    bool optional = false;         // when it cannot be created the pass goes on without it, silently

    bool operator==(const PlannedPlaylist&) const = default;
};

struct PlannedFolder {
    std::string path;
    bool whole_chain = false;  // every missing level is made, and a failure is ignored
    bool refused = false;      // it would lie outside the target: never made, counts as failed

    bool operator==(const PlannedFolder&) const = default;
};

// Where an entry goes and the playlist line that points at it. An entry
// whose line would not fit on one line of the playlist (a line break in a
// name) has none: it is copied, but left out of the playlist.
struct Placement {
    std::string destination;
    std::optional<std::string> line;

    bool operator==(const Placement&) const = default;
};

struct PlannedEntry {
    std::size_t position = 0;  // in the list, from 0
    std::string source;
    Placement placement;
    std::optional<std::size_t> folder;  // index in CopyPlan::folders, made before anything is copied
    Placement in_target;                // taken, and the source listed in error.txt, when that folder failed
    bool copy = true;                   // false: only its playlist line is written
    bool album_art = false;             // the album art beside the source goes beside the copy
    bool counter = false;               // "COPY n:total" while it is copied
    std::string refusal;                // why nothing at all is done for it

    bool operator==(const PlannedEntry&) const = default;
};

struct CopyPlan {
    std::string target;  // empty when only a playlist is written
    std::optional<PlannedPlaylist> playlist;
    std::vector<PlannedFolder> folders;
    std::vector<PlannedEntry> entries;
    std::size_t list_size = 0;  // the counter's total: the whole list, also when a pass visits fewer
    bool writes_error_list = false;  // entries whose folder failed are listed in target/error.txt
};

// Fills a plan; a folder that several entries share is planned once.
class PlanBuilder {
public:
    PlanBuilder(std::string target, std::size_t list_size);

    std::size_t add_folder(PlannedFolder folder);

    // An entry that goes flat into the target under `name`, its playlist line
    // the bare name; refused when `name` cannot be a file name.
    PlannedEntry& add_entry(std::size_t position, std::string source, std::string_view name);

    // An entry that is not copied, only listed with `line`.
    PlannedEntry& add_line(std::size_t position, std::string source, std::string line);

    // Sends the entry into target/`relative` instead (line `relative`/name):
    // made one level deep, or with `whole_chain` every missing level. A folder
    // that would not stay inside the target is planned as refused.
    void place_in_folder(PlannedEntry& entry, std::string_view relative, bool whole_chain);

    // The lines of the entries added from here on point at their copies from
    // target/`relative_folder`, where the playlist lies ("../Pop/a.mp3").
    void lines_from(std::string_view relative_folder);

    CopyPlan& plan() { return plan_; }

private:
    // `relative` (to the target) as a line of the playlist.
    std::optional<std::string> line_to(std::string_view relative) const;

    CopyPlan plan_;
    std::unordered_map<std::string, std::size_t> folder_index_;
    std::string way_back_;  // from the playlist's folder to the target
};

// `line` as a placement's line: nothing when it does not fit on one line.
std::optional<std::string> playlist_line(std::string line);

}  // namespace copy
