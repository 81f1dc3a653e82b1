#pragma once
// A copy made for a device whose tags differ from its source's: the copy is
// the tag rendered anew, then the source's audio bytes as they are, then (for
// players that read only that) an ID3v1 tag. The source is only read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/file_copy.h"
#include "tags/id3v2_render.h"

namespace tags {

enum class TagForm {
    AsTheyAre,        // the source's ID3v2 version (2.2 becomes 2.3) and its ID3v1 tag as they are
    Id3v23WithId3v1,  // ID3v2.3 made from the source's ID3v2 tag, and an ID3v1 tag at the end
};

struct CopyTags {
    TagForm form = TagForm::AsTheyAre;
    RenderOptions render;  // the picture rule and size
};

// The bytes a copy is made of: `head`, then the source's bytes
// [audio_begin, audio_end), then `tail`.
struct DeviceCopy {
    std::string head;
    std::int64_t audio_begin = 0;
    std::int64_t audio_end = 0;
    std::string tail;
    int dropped_pictures = 0;  // pictures that could not be made baseline JPEGs, left out

    // How the copy is written and read back; valid while this object is.
    platform::Splice splice() const { return {head, audio_begin, audio_end, tail}; }
    std::int64_t size() const { return splice().size(); }
};

// What the copy of `source` made with `tags` holds. nullopt with `error` set
// when the source cannot be read.
std::optional<DeviceCopy> device_copy(const std::filesystem::path& source, const CopyTags& tags,
                                      std::error_code& error);

}  // namespace tags
