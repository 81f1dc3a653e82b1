#pragma once
// The fields a user edits in a file's tags, from the tag window or from the
// console: what the tags hold now, and a set of changes to apply. A change
// that is not set leaves its field as it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"

namespace tags {

// The ID3v2 frames the tag window edits besides the text frames, found by
// these descriptions and owners.
inline constexpr std::u16string_view file_id_description = u"Mp3 FileID";
inline constexpr std::u16string_view special_comment_description = u"Mp3 Special";
inline constexpr std::u16string_view website_url_description = u"Zumaro Website";
inline constexpr std::u16string_view df_url_description = u"DF";
inline constexpr std::string_view media_player_rating_owner = "Windows Media Player 9 Series";
inline constexpr std::string_view program_rating_owner = "Zumaro Trackferry";
inline constexpr std::string_view cover_mime_type = "image/jpeg";

struct Id3v1Edit {
    std::optional<std::u16string> title, artist, album, comment;
    // Only the first 4 bytes are stored.
    std::optional<std::u16string> year;
    // Decimal; only the low 8 bits are stored, a text that is no number stores none.
    std::optional<std::u16string> track;
    // A name of the genre list (any letter case); any other text stores none.
    std::optional<std::u16string> genre;
};

struct Id3v2Edit {
    // Text frames; an empty text removes the frame.
    std::optional<std::u16string> title, artist, album, year, genre, track;
    // The comment without a description, the one the track list shows.
    std::optional<std::u16string> comment;

    std::optional<std::u16string> file_id_comment, special_comment;
    std::optional<std::u16string> copyright_url, audio_file_url;
    std::optional<std::u16string> website_url, df_url;
    // 0 removes the owner's rating frame.
    std::optional<std::uint8_t> media_player_rating, program_rating;
    // JPEG bytes for the first picture frame (its description is kept), or a
    // new picture frame without a description.
    std::optional<std::string> cover_jpeg;
};

// What the tags hold now; every field but the cover is set. The ID3v1 year is
// the stored bytes up to the first zero byte.
Id3v1Edit current_values(const TID3v1Tag& tag);
Id3v2Edit current_values(const TID3v2Tag& tag);
// The picture bytes of the first picture frame; empty when there is none.
std::string cover_picture(const TID3v2Tag& tag);

void apply(const Id3v1Edit& edit, TID3v1Tag& tag);
void apply(const Id3v2Edit& edit, TID3v2Tag& tag);

// True when the bytes begin as every JPEG file does.
bool looks_like_jpeg(std::string_view bytes);

}  // namespace tags
