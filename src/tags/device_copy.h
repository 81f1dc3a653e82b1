#pragma once
// A copy made for a device whose tags differ from its source's: the copy is
// the tag rendered anew, then the source's audio bytes as they are, then (for
// players that read only that) an ID3v1 tag. The source is only read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/copy_source.h"
#include "tags/id3v2_render.h"

namespace tags {

enum class TagForm {
    AsTheyAre,        // the source's ID3v2 version (2.2 becomes 2.3) and its ID3v1 tag as they are
    Id3v23WithId3v1,  // ID3v2.3 made from the source's ID3v2 tag, and an ID3v1 tag at the end
};

struct CopyTags {
    TagForm form = TagForm::AsTheyAre;
    RenderOptions render;  // the picture rule and size

    bool operator==(const CopyTags&) const = default;
};

struct DeviceCopy {
    // The new tag, then the source's audio bytes, then the ID3v1 tag: the
    // range always set, the time the source's own.
    platform::CopySource bytes;
    int dropped_pictures = 0;  // pictures that could not be made baseline JPEGs, left out
};

// The ID3v1 tag made from the ID3v2 tag's values, for players that read no other.
std::string id3v1_from(const TID3v2Tag& v2);

// What the copy of `source` made with `tags` holds. nullopt with `error` set
// when the source cannot be read.
// `without_replay_gain` leaves out the ReplayGain the tag carries (TXXX
// frames "REPLAYGAIN_...", relative volume frames), for a copy whose loudness
// was changed: a player must not change it again.
std::optional<DeviceCopy> device_copy(const std::filesystem::path& source, const CopyTags& tags,
                                      std::error_code& error, bool without_replay_gain = false);

}  // namespace tags
