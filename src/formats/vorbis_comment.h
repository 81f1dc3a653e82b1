#pragma once
// The Vorbis comment, in which FLAC and Ogg files keep their tags: a vendor
// string, a count and "KEY=value" entries, each behind its little-endian
// length. A FLAC block holds it in one piece; an Ogg packet spreads it over
// pages, between which an entry the summary does not show (a cover of
// megabytes) is passed over without being read.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/format_summary.h"

namespace formats {

// The comment's bytes, in order.
class CommentSource {
public:
    virtual ~CommentSource() = default;
    // Appends the next `count` bytes to `into`; false when fewer are left.
    virtual bool read(std::uint64_t count, std::string& into) = 0;
    // Passes over the next `count` bytes; false when fewer are left.
    virtual bool skip(std::uint64_t count) = 0;
};

// Sets the summary's artist, title, album, year (DATE, else YEAR), genre and
// comment (COMMENT, else DESCRIPTION); keys match in any letter case. False
// when the comment ends before its last entry.
bool read_vorbis_comment(CommentSource& source, FormatSummary& summary);
bool read_vorbis_comment(std::string_view comment, FormatSummary& summary);

}  // namespace formats
