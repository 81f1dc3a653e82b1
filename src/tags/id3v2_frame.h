#pragma once
// One frame of an ID3v2 tag: its header as stored and its body. A frame whose
// flags mark it compressed, encrypted or unknown is kept raw, so writing the
// tag back preserves it byte for byte.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/id3v2_bytes.h"
#include "tags/tag_text.h"

namespace tags {

struct FrameComment {
    std::string language;  // 3 bytes as stored
    std::u16string description;
    std::u16string text;
};

struct FrameUserDefinedUrl {
    std::u16string description;
    std::string url;
};

struct FramePicture {
    std::string mime_type;  // version 2: the 3-letter image format
    std::uint8_t picture_type = 0;
    std::u16string description;
};

struct FrameRating {
    std::string owner;
    std::uint8_t rating = 0;
};

class TID3v2Frame {
public:
    // An identifier that is not 3 (version 2) or 4 characters of 0..9 and A..Z
    // becomes "XXX" or "XXXX".
    TID3v2Frame(std::string_view identifier, std::uint8_t version);

    // Reads the rest of the header (the identifier has been read) and the body.
    // False when the data ends before the body does.
    bool ReadFromStream(ByteReader& in);
    void WriteToStream(std::string& out);
    void WriteUnsynchronised(std::string& out);

    std::u16string GetText() const;
    void SetText(std::u16string_view text);
    // Comments and unsynchronised lyrics share one layout.
    FrameComment GetComment() const;
    void SetComment(std::string_view language, std::u16string_view description, std::u16string_view text);
    std::string GetUrl() const;
    void SetUrl(std::string_view url);
    FrameUserDefinedUrl GetUserDefinedUrl() const;
    void SetUserDefinedUrl(std::u16string_view description, std::string_view url);
    // Appends the picture bytes to `picture`.
    FramePicture GetPicture(std::string& picture) const;
    void SetPicture(std::string_view mime_type, std::uint8_t picture_type, std::string_view picture,
                    std::u16string_view description);
    FrameRating GetRating() const;
    std::uint32_t GetPlayCounter() const;
    void SetRating(std::string_view owner, std::uint8_t rating);

    // The size field and the flag bytes as the header holds them now.
    std::uint32_t size() const;
    std::uint8_t status_flags() const;
    std::uint8_t format_flags() const;

    std::uint8_t Version;
    std::string ID;
    std::string Header;  // 6 bytes in version 2, 10 otherwise
    std::string Data;    // the body without group byte and data-length indicator
    std::uint8_t GroupId = 0;
    std::array<char, 4> DataLengthIndicator{};
    bool AlwaysWriteUnicode = false;
    bool UseCodePage = false;
    TCodePage CodePage;
    bool Parsable = true;

private:
    CodePageChoice code_page_choice() const { return {UseCodePage, CodePage}; }
    bool has_format_flag(std::uint8_t v3_bit, std::uint8_t v4_bit) const;
    void set_format_flag(std::uint8_t v4_bit, bool on);
    void set_size(std::uint32_t size);
    // Clears every flag except tag-alter, file-alter and grouping, sets the
    // size to the body's length and marks the body understood: what every
    // setter ends with.
    void finish_setter();
};

}  // namespace tags
