#pragma once
// What a pass must know of its target before it plans a single name: whether
// the target is a stick's file system (FAT, exFAT, NTFS), whose names are
// limited and compared without regard to case, and whether a file already
// there makes the copy go beside it.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "devices/conversion.h"
#include "devices/folder_limits.h"
#include "devices/loudness_rule.h"
#include "tags/device_copy.h"

namespace devices {

// "--names auto|device|keep"; the window's "Safe names for USB sticks" is
// Auto when checked, Keep when not.
enum class NamesChoice { Auto, Device, Keep };

enum class PlaylistText { Utf8, Windows1252 };

// How a pass writes an M3U playlist for the device.
struct PlaylistForm {
    PlaylistText text = PlaylistText::Utf8;  // a line Windows-1252 cannot hold is left out
    char separator = '/';
    std::string extension = ".m3u";  // or ".m3u8", for a playlist the pass names itself; only with UTF-8 text
    // Only songs get a line: a car stereo's playlist stops at a picture or a
    // text. Their copies are made all the same.
    bool songs_only = false;

    bool operator==(const PlaylistForm&) const = default;
};

// How a folder's entries stand on the medium. FAT and exFAT keep them where
// they were made, each taking the first free run of the folder's slots that
// fits, and players play a folder in that order; NTFS sorts them by name and
// other file systems keep no order a player uses.
enum class EntryOrder {
    Unkept,
    Fat,    // a name takes 1 slot (8.3) or more (long names)
    Exfat,  // a name takes 3 slots or more
};

struct TargetRules {
    bool device_names = false;  // every name the pass makes is one a stick holds
    // The target's file system holds one name in any letter case (FAT, exFAT,
    // NTFS), also when the pass keeps the names it makes as they are.
    bool folds_case = false;
    bool overwrite = false;     // "If audio present overwriting": a file there stays, the copy goes beside
    bool replace_changed =
        false;                 // "Replace changed files on the target": a different file there is replaced
    bool ascii_names = false;  // names in ASCII, for devices that show nothing else
    std::size_t max_name_length = 0;  // UTF-16 units of a name the pass makes; 0: the file system's own
    FolderLimits limits{};
    PlaylistForm playlist{};
    // Copies made for a device: the source's audio under tags made by these rules.
    std::optional<tags::CopyTags> copy_tags{};
    // A song of a format the device does not play is converted to MP3 so.
    std::optional<Conversion> conversion{};
    PlayedFormats plays = PlayedFormats::any();
    // Copies matched in loudness, by the gains measured before the plan.
    LoudnessRule loudness{};
    // How finely the target keeps modification times: a copy there counts as
    // its source when the sizes are equal and the times lie closer than this.
    std::chrono::nanoseconds time_precision{1};
    // Where the medium keeps entries in the order they are made, a pass
    // writes its temporary files in a work folder and puts every folder it
    // changes in the list's order.
    EntryOrder entry_order = EntryOrder::Unkept;
};

// Whether two names that differ only in letter case name one file on the
// target, or must, as its names are made for a stick.
constexpr bool compares_without_case(const TargetRules& rules) {
    return rules.device_names || rules.folds_case;
}

// The form in which names count as the same on the target: folded where it
// compares without case, else the name as it is.
std::string name_key(const TargetRules& rules, std::string_view name);

// The entry order of a file system of `type`; a FUSE mount is asked what it
// is through `volume_format` ("exfat", "ntfs" or "" when unknown: then exFAT,
// which sticks carry far more often).
EntryOrder entry_order_of(std::string_view type, const std::function<std::string()>& volume_format);

// FAT keeps 2 seconds, exFAT 10 milliseconds, NTFS 100 nanoseconds; other
// file systems keep the time as it is.
std::chrono::nanoseconds time_precision_of(std::string_view file_system_type);

// The type of the file system that holds a folder, as the mount table names it.
using FileSystemTypeOf = std::function<std::string(const std::filesystem::path&)>;

// Auto makes device names when the target's file system is one a stick
// carries; the file system is asked through `type_of`, which also gives the
// time precision.
TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite,
                         const FileSystemTypeOf& type_of);
TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite);

}  // namespace devices
