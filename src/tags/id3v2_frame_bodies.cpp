// The typed bodies of TID3v2Frame: text, comment and lyrics, URL,
// user-defined URL, attached picture and rating.
#include "tags/id3v2_frame.h"
#include "tags/id3v2_text.h"

#include <algorithm>

namespace tags {
namespace {

// An empty body counts as Latin-1; otherwise the first byte is the encoding byte.
TextEncoding encoding_of(const std::string& body) {
    return body.empty() ? TextEncoding::Latin1 : text_encoding(static_cast<std::uint8_t>(body[0]));
}

// Only 0 and 1 are produced, so these setters never write UTF-16BE or UTF-8 bodies.
char encoding_byte(bool unicode) {
    return unicode ? '\x01' : '\x00';
}

// A 3-character value is taken as a format already. Any other value is "PNG" only for exactly
// "image/png" and "JPG" otherwise, including when empty.
std::string image_format(std::string_view mime_type) {
    if (mime_type.size() == 3) return std::string(mime_type);
    return mime_type == "image/png" ? "PNG" : "JPG";
}

}  // namespace

std::u16string TID3v2Frame::GetText() const {
    if (!Parsable || Data.empty()) return {};
    // The text starts after the encoding byte, so a body of just that byte gives empty text.
    return decode_text(std::string_view(Data).substr(1), encoding_of(Data), code_page_choice());
}

void TID3v2Frame::SetText(std::u16string_view text) {
    const bool unicode = AlwaysWriteUnicode || needs_unicode(text);
    Data = encoding_byte(unicode) + encode_text(text, unicode, code_page_choice());
    finish_setter();
}

FrameComment TID3v2Frame::GetComment() const {
    if (!Parsable || Data.size() <= 4) return {};
    const TextEncoding encoding = encoding_of(Data);
    // The description starts at offset 4, after the encoding byte and three language bytes, and
    // ends at the encoding's terminator; what follows it is the comment text.
    const Terminated description = split_terminated(Data, 4, encoding);
    return {Data.substr(1, 3), decode_text(description.field, encoding, code_page_choice()),
            decode_text(description.rest, encoding, code_page_choice())};
}

void TID3v2Frame::SetComment(std::string_view language, std::u16string_view description,
                             std::u16string_view text) {
    const bool unicode = AlwaysWriteUnicode || needs_unicode(description) || needs_unicode(text);
    Data = encoding_byte(unicode);
    // A language of any length other than 3 is stored as "eng".
    Data += language.size() == 3 ? language : "eng";
    Data += encode_text(description, unicode, code_page_choice());
    // Only the description is terminated; the text runs to the end of the body.
    Data += terminator(unicode);
    Data += encode_text(text, unicode, code_page_choice());
    finish_setter();
}

std::string TID3v2Frame::GetUrl() const {
    // A URL body has no encoding byte, so it is returned as it is stored.
    return Parsable ? Data : std::string();
}

void TID3v2Frame::SetUrl(std::string_view url) {
    // An empty URL is stored as a single space, so the body is never empty.
    Data = url.empty() ? std::string(" ") : std::string(url);
    finish_setter();
}

FrameUserDefinedUrl TID3v2Frame::GetUserDefinedUrl() const {
    if (!Parsable || Data.size() <= 1) return {};
    const TextEncoding encoding = encoding_of(Data);
    const Terminated description = split_terminated(Data, 1, encoding);
    return {decode_text(description.field, encoding, code_page_choice()),
            std::string(trim_controls(description.rest))};
}

void TID3v2Frame::SetUserDefinedUrl(std::u16string_view description, std::string_view url) {
    // Only the description decides the encoding, and AlwaysWriteUnicode is not consulted. The URL
    // is appended as raw bytes.
    const bool unicode = needs_unicode(description);
    Data = encoding_byte(unicode) + encode_text(description, unicode, code_page_choice());
    Data += terminator(unicode);
    Data += url;
    finish_setter();
}

FramePicture TID3v2Frame::GetPicture(std::string& picture) const {
    if (!Parsable) return {};
    FramePicture info;
    std::size_t description_start;
    if (Version == 2) {
        // In the version 2 layout, the encoding byte is at 0, the format at 1 to 3 and the type at
        // 4, and the description starts at 5.
        if (Data.size() <= 6) return {};
        info.mime_type = Data.substr(1, 3);
        info.picture_type = static_cast<std::uint8_t>(Data[4]);
        description_start = 5;
    } else {
        if (Data.size() <= 4) return {};
        // Without a zero, the MIME type runs to the end of Data. For an encoding byte, "image/png"
        // and a zero, mime_end is 10, the type is at 11 and the description starts at 12.
        const std::size_t mime_end = std::min(Data.find('\0', 1), Data.size());
        info.mime_type = Data.substr(1, mime_end - 1);
        if (mime_end + 1 < Data.size()) info.picture_type = static_cast<std::uint8_t>(Data[mime_end + 1]);
        description_start = mime_end + 2;
    }
    const TextEncoding encoding = encoding_of(Data);
    const Terminated description = split_terminated(Data, description_start, encoding);
    info.description = decode_text(description.field, encoding, code_page_choice());
    // The picture bytes are appended, so whatever `picture` held is kept in front of them.
    picture.append(description.rest);
    return info;
}

void TID3v2Frame::SetPicture(std::string_view mime_type, std::uint8_t picture_type, std::string_view picture,
                             std::u16string_view description) {
    const bool unicode = needs_unicode(description);
    Data = encoding_byte(unicode);
    if (Version == 2) {
        Data += image_format(mime_type);
    } else {
        Data += mime_type;
        Data += '\0';
    }
    // Picture types above 20 are stored as 0.
    Data += static_cast<char>(picture_type > 20 ? 0 : picture_type);
    Data += encode_text(description, unicode, code_page_choice());
    Data += terminator(unicode);
    Data += picture;
    finish_setter();
}

FrameRating TID3v2Frame::GetRating() const {
    if (!Parsable) return {};
    // The owner runs to the first zero, or to the end if there is none. The rating is the byte
    // after that zero.
    const std::size_t owner_end = std::min(Data.find('\0'), Data.size());
    FrameRating rating{Data.substr(0, owner_end), 0};
    if (owner_end + 1 < Data.size()) rating.rating = static_cast<std::uint8_t>(Data[owner_end + 1]);
    return rating;
}

std::uint32_t TID3v2Frame::GetPlayCounter() const {
    if (!Parsable) return 0;
    const std::size_t owner_end = Data.find('\0');
    // The layout is owner, zero, rating, then counter, so the counter starts two bytes after the
    // zero.
    if (owner_end == std::string::npos || owner_end + 2 > Data.size()) return 0;
    const std::size_t counter_length = Data.size() - (owner_end + 2);
    // Fewer than 4 counter bytes read as 0, and more than 4 saturate to 0xFFFFFFFF. Exactly 4 are
    // big-endian, e.g. 00 00 01 00 gives 256.
    if (counter_length < 4) return 0;
    if (counter_length > 4) return 0xFFFFFFFF;
    return read_be32(std::string_view(Data).substr(owner_end + 2));
}

void TID3v2Frame::SetRating(std::string_view owner, std::uint8_t rating) {
    // The counter is read from the old body before Data is replaced, so it carries over. A counter
    // of 0 or an unreadable one is left out, and a saturated one is written back as FFFFFFFF.
    const std::uint32_t counter = GetPlayCounter();
    Data = owner;
    Data += '\0';
    Data += static_cast<char>(rating);
    if (counter != 0) {
        char bytes[4];
        write_be32(bytes, counter);
        Data.append(bytes, 4);
    }
    finish_setter();
}

}  // namespace tags
