#pragma once
// What a target device can read, as one named set of rules: car stereos and
// cheap players read only so many files per folder and folder levels, only
// short plain names, ID3v2.3 tags and small baseline covers, and playlists in
// Windows-1252 with "\". A copy pass made with a profile checks its plan
// against these rules before anything is written, and makes the copies the
// device can read; the library's files stay as they are.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "devices/conversion.h"
#include "devices/loudness_rule.h"
#include "devices/target_rules.h"
#include "tags/device_copy.h"

namespace devices {

struct DeviceProfile {
    std::string name;

    // Names
    NamesChoice names = NamesChoice::Auto;
    std::size_t max_name_length = 0;  // UTF-16 units of a file or folder name; 0: the file system's own
    bool ascii_names = false;         // accented letters without their accents, any other character "_"

    FolderLimits limits;
    PlaylistForm playlist;  // the M3U playlist a pass writes
    tags::CopyTags tags;    // the copies' tags and pictures

    // Formats
    PlayedFormats plays = PlayedFormats::any();
    bool convert_to_mp3 = false;  // a song of a format it does not play is copied as an MP3
    Mp3Quality quality;           // of such a copy

    LoudnessRule loudness;  // copies matched in loudness

    bool operator==(const DeviceProfile&) const = default;
};

// Whether the copies carry tags other than their source's: then a copy is a
// new tag followed by the source's audio, not the source's bytes.
bool changes_tags(const DeviceProfile& profile);

// The name of the profile that is what the program does without one.
inline constexpr std::string_view default_profile_name = "Computer or phone";

// The profiles every installation offers, the first being what the program
// does without a profile: "Computer or phone", "Car stereo", "Old MP3 player".
std::vector<DeviceProfile> built_in_profiles();

}  // namespace devices
