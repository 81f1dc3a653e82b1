/*
 * Moves values between the ID3v1 and ID3v2 tag objects and the edit records. current_values fills
 * the fields from a tag. apply writes back only the fields that hold a value, so an unset optional
 * leaves that part of the tag untouched. The cover is read separately by cover_picture. URL frames
 * pass through 8-bit code-page conversion in both directions.
 */
#include "tags/tag_edit.h"

#include "platform/code_pages.h"
#include "tags/id3v2_frame_kinds.h"
#include "tags/tag_text.h"

namespace tags {
namespace {

// Widens each byte to one UTF-16 unit, so only ASCII text comes out unchanged.
std::u16string ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// URL frames hold 8-bit text in the tag code page.
std::u16string url_text(std::string_view bytes) {
    return decode_8bit(bytes);
}

std::string url_bytes(std::u16string_view text) {
    return encode_8bit(text);
}

// Calls `set` only when the optional holds a value.
template <typename Value, typename Set>
void apply_if(const std::optional<Value>& value, Set set) {
    if (value) set(*value);
}

}  // namespace

Id3v1Edit current_values(const TID3v1Tag& tag) {
    // The year is cut at its first zero byte, then read from the tag code page through UTF-8 into
    // UTF-16.
    const std::string& year = tag.Year();
    return {
        .title = tag.Title(),
        .artist = tag.Artist(),
        .album = tag.Album(),
        .comment = tag.Comment(),
        .year = utf8_to_utf16(platform::to_utf8(year.substr(0, year.find('\0')), tag_code_page)),
        .track = ascii(tag.Track()),
        .genre = tag.Genre(),
    };
}

Id3v2Edit current_values(const TID3v2Tag& tag) {
    // cover_jpeg stays empty here because the picture is fetched only through cover_picture.
    return {
        .title = tag.Title(),
        .artist = tag.Artist(),
        .album = tag.Album(),
        .year = tag.Year(),
        .genre = tag.GetText(FrameKind::ContentType),
        .track = tag.GetText(FrameKind::TrackNumber),
        .comment = tag.GetComment("*", u""),
        .file_id_comment = tag.GetComment("*", file_id_description),
        .special_comment = tag.GetComment("*", special_comment_description),
        .copyright_url = url_text(tag.GetUrl(FrameKind::CopyrightUrl)),
        .audio_file_url = url_text(tag.GetUrl(FrameKind::AudioFileUrl)),
        .website_url = url_text(tag.GetUserDefinedUrl(website_url_description)),
        .df_url = url_text(tag.GetUserDefinedUrl(df_url_description)),
        .media_player_rating = tag.GetRating(media_player_rating_owner),
        .program_rating = tag.GetRating(program_rating_owner),
        .cover_jpeg = std::nullopt,
    };
}

std::string cover_picture(const TID3v2Tag& tag) {
    std::string picture;
    tag.GetPicture(picture, u"*");
    return picture;
}

// Track and year are stored as bytes: the track as UTF-8, the year as 8-bit code-page text.
void apply(const Id3v1Edit& edit, TID3v1Tag& tag) {
    apply_if(edit.title, [&](const std::u16string& v) { tag.SetTitle(v); });
    apply_if(edit.artist, [&](const std::u16string& v) { tag.SetArtist(v); });
    apply_if(edit.album, [&](const std::u16string& v) { tag.SetAlbum(v); });
    apply_if(edit.comment, [&](const std::u16string& v) { tag.SetComment(v); });
    apply_if(edit.genre, [&](const std::u16string& v) { tag.SetGenre(v); });
    apply_if(edit.track, [&](const std::u16string& v) { tag.SetTrack(to_utf8(v)); });
    apply_if(edit.year, [&](const std::u16string& v) { tag.SetYear(encode_8bit(v)); });
}

void apply(const Id3v2Edit& edit, TID3v2Tag& tag) {
    // The pairs hold references to the edit's optionals, so nothing is copied before the loop.
    const std::pair<const std::optional<std::u16string>&, FrameKind> texts[] = {
        {edit.title, FrameKind::Title},       {edit.artist, FrameKind::LeadArtist},
        {edit.album, FrameKind::Album},       {edit.year, FrameKind::Year},
        {edit.genre, FrameKind::ContentType}, {edit.track, FrameKind::TrackNumber},
    };
    // No structured binding here: clang 14 refuses to capture one in a lambda.
    for (const auto& entry : texts)
        apply_if(entry.first, [&](const std::u16string& v) { tag.SetText(entry.second, v); });
    // The plain comment uses an empty description and the other two their fixed descriptions, all
    // with "*" as in current_values.
    apply_if(edit.comment, [&](const std::u16string& v) { tag.SetComment("*", u"", v); });

    apply_if(edit.file_id_comment,
             [&](const std::u16string& v) { tag.SetComment("*", file_id_description, v); });
    apply_if(edit.special_comment,
             [&](const std::u16string& v) { tag.SetComment("*", special_comment_description, v); });
    // URLs go back as 8-bit bytes, the reverse of url_text.
    apply_if(edit.copyright_url,
             [&](const std::u16string& v) { tag.SetUrl(FrameKind::CopyrightUrl, url_bytes(v)); });
    apply_if(edit.audio_file_url,
             [&](const std::u16string& v) { tag.SetUrl(FrameKind::AudioFileUrl, url_bytes(v)); });
    apply_if(edit.website_url,
             [&](const std::u16string& v) { tag.SetUserDefinedUrl(website_url_description, url_bytes(v)); });
    apply_if(edit.df_url,
             [&](const std::u16string& v) { tag.SetUserDefinedUrl(df_url_description, url_bytes(v)); });
    apply_if(edit.media_player_rating, [&](std::uint8_t v) { tag.SetRating(media_player_rating_owner, v); });
    apply_if(edit.program_rating, [&](std::uint8_t v) { tag.SetRating(program_rating_owner, v); });
    // SetPicture takes a pointer, and the edit is const, so a local copy of the bytes is passed.
    if (edit.cover_jpeg) {
        std::string picture = *edit.cover_jpeg;
        tag.SetPicture(cover_mime_type, 0, &picture, u"*");
    }
}

bool looks_like_jpeg(std::string_view bytes) {
    // Tests only the first three bytes; shorter input never matches.
    return bytes.starts_with("\xFF\xD8\xFF");
}

}  // namespace tags
