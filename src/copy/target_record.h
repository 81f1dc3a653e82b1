#pragma once
// What passes made on a target, kept on the target itself (in its work
// folder), so that it travels with a stick: the record that lets a later pass
// remove a song that left the list, and nothing the person put there.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace copy {

enum class MadeKind { Song, AlbumArt, Playlist, Folder };

struct MadeFile {
    MadeKind kind = MadeKind::Song;
    std::string path;           // relative to the target
    std::int64_t size = 0;      // as made; folders 0
    std::int64_t modified = 0;  // nanoseconds since 1970, as made; folders 0
    std::string source;         // the file it was copied from; empty for playlists and folders

    bool operator==(const MadeFile&) const = default;
};

using TargetRecord = std::vector<MadeFile>;

// What a pass that keeps the target in step with the list removes first.
struct Removals {
    std::vector<MadeFile> files;         // songs and album art, then emptied folders, deepest first
    std::vector<MadeFile> kept_changed;  // made by a pass, changed since: they stay
    std::int64_t frees = 0;              // bytes the removed files take

    std::size_t songs() const;
    bool operator==(const Removals&) const = default;
};

inline constexpr std::string_view record_file_name = "made";

// The record of `target`; empty when there is none or it cannot be read.
// Entries it cannot understand are passed by.
TargetRecord read_target_record(const std::string& target);

// Replaces the record through the safe writer, in the work folder that must
// exist: a pass killed meanwhile leaves the old record whole. An empty record
// is no file at all.
std::error_code write_target_record(const std::string& target, const TargetRecord& record);

enum class MadeState {
    Ours,     // still what was made: a file of its size and time, or a folder
    Changed,  // a file of that path, changed or replaced since
    Gone,     // nothing there, or something no pass made (a link, a path leading out)
};

// What lies at the recorded path now, reached without following links.
MadeState state_of(const std::string& target, const MadeFile& file);

// The same for `status`, what lies there (nothing: nothing does).
MadeState state_of(const MadeFile& file, const std::optional<struct ::stat>& status);

// The entry for what lies at `relative` inside `target` now, or nothing when
// no regular file (or, for a folder, no folder) is there.
std::optional<MadeFile> made_file(const std::string& target, MadeKind kind, const std::string& relative,
                                  std::string source);

// Whether the record names a song's own file as its copy (a pass onto the
// song's own folder by an older version): such a file is never ours.
bool names_its_source(const std::string& target, const MadeFile& file);

// The record after a pass: what it `made`, and what earlier passes made that
// is still there and that the pass neither `removed` (nor moved away) nor
// made anew; paths compared without letter case with `fold_case`.
TargetRecord next_record(const std::string& target, const TargetRecord& earlier, const std::vector<MadeFile>& made,
                         const std::vector<std::string>& removed, bool fold_case);

}  // namespace copy
