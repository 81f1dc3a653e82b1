#pragma once
// A tag rendered to bytes for a chosen ID3v2 version, for copies made for a
// device: car stereos and old players read version 2.3 only, and show covers
// only as small baseline JPEGs.

#include <string>

#include "tags/id3v2_tag.h"

namespace tags {

enum class PictureRule {
    Keep,      // pictures as they are
    Baseline,  // each picture encoded anew as a baseline JPEG of bounded size
    Remove,    // no pictures
};

struct RenderOptions {
    PictureRule pictures = PictureRule::Keep;
    int max_picture_side = 500;  // the long side of a Baseline picture, in pixels

    bool operator==(const RenderOptions&) const = default;
};

struct RenderedTag {
    // The complete tag: 10-byte header and frames, without padding, footer,
    // extended header or unsynchronisation. Empty when no frame is left to
    // write (and for a version other than 3 and 4): nothing, not a bare header.
    std::string bytes;
    // Pictures that Baseline could not make a JPEG of (neither JPEG nor PNG, damaged),
    // left out of the tag.
    int dropped_pictures = 0;
};

// `tag` (of any version 2.2 to 2.4) as a tag of version 2.`major_version`.
// Each frame is carried over in the target version's form, every flag cleared:
// - text in UTF-8 or UTF-16BE becomes, for 2.3, the 8-bit code page's text
//   when every character survives it, otherwise UTF-16; values separated by
//   terminators are joined by "/" for 2.3;
// - 2.4's recording time (TDRC) becomes 2.3's year, date and time frames
//   (TYER, TDAT, TIME) and back; the original release time TDOR and year
//   TORY likewise;
// - the involved people and (for 2.3, when there is no such list yet) the
//   musician credits become the other version's people list;
// - frames the target version has no form of are left out (2.4's sort
//   orders, mood, release, tagging and encoding times, set subtitle, produced
//   notice, seek and signature frames for 2.3; recording dates, size and
//   frames whose body differs between the versions, equalisation and volume
//   adjustment, for both);
// - frames of a valid identifier this layer does not know are kept as they
//   are, text frames among them moved to the target's encodings;
// - compressed or encrypted frames, whose bodies are unreadable without their
//   flags, are left out; of text frames that repeat an identifier the first
//   is kept, as both versions allow one.
RenderedTag render_id3v2(const TID3v2Tag& tag, int major_version, const RenderOptions& options = {});

}  // namespace tags
