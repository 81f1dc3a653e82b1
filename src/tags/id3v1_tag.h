#pragma once
// The 128-byte ID3v1 / ID3v1.1 tag at the end of an MP3 file: read, edited
// field by field, written (replacing the old block or appended) and removed.

#include <cstdint>
#include <exception>
#include <istream>
#include <string>
#include <string_view>

#include "seams/error_reporter.h"
#include "tags/tag_result.h"
#include "tags/tag_text.h"

namespace tags {

class TID3v1Tag {
public:
    // Unexpected failures are shown through `errors` before code 12 returns.
    explicit TID3v1Tag(seams::ErrorReporter& errors);

    bool Exists = false;     // the last read found a tag
    bool Version11 = false;  // ... with a track byte
    bool UseCodePage = false;
    TCodePage CodePage;

    // Reads the last 128 bytes of the stream: Success, NoTag, ReadError
    // (fewer than 128 bytes) or UnexpectedError. The stream stays usable.
    TagResult ReadFromStream(std::istream& stream);
    // Reads the last 128 bytes of `file_end`, the end of a file: the same
    // results as from a stream; ReadError when it holds fewer.
    TagResult ReadFromBytes(std::string_view file_end);
    // Replaces the file's tag, or appends one when it has none: Success,
    // FileNotFound, CannotOpen, WriteError or UnexpectedError.
    TagResult WriteToFile(const std::string& file_name);
    // The 128-byte block that WriteToFile puts at the end of a file.
    std::string Render() const;
    // Cuts the tag off the file: Success, FileNotFound, CannotOpen, NoTag or
    // UnexpectedError.
    TagResult RemoveFromFile(const std::string& file_name);

    // Text fields, trimmed of spaces and control characters at both ends.
    std::u16string Title() const { return text(title_); }
    std::u16string Artist() const { return text(artist_); }
    std::u16string Album() const { return text(album_); }
    std::u16string Comment() const { return text(comment_); }
    void SetTitle(std::u16string_view value) { set_text(title_, value); }
    void SetArtist(std::u16string_view value) { set_text(artist_, value); }
    void SetAlbum(std::u16string_view value) { set_text(album_, value); }
    void SetComment(std::u16string_view value) { set_text(comment_, value); }

    // The stored bytes as they are, four zero bytes when there is no tag.
    const std::string& Year() const { return year_; }
    void SetYear(std::string_view value) { year_ = value.substr(0, 4); }
    // Decimal text, "0" for none; a text that is no integer stores none and
    // only the low 8 bits of a number are kept.
    std::string Track() const { return std::to_string(track_); }
    void SetTrack(std::string_view value);
    // The genre's name, empty for none; an unknown name stores none.
    std::u16string Genre() const;
    void SetGenre(std::u16string_view name);

private:
    void clear();
    // Shows an unexpected failure; the tag is then empty.
    TagResult report(const std::exception& failure);
    std::u16string text(const std::string& field) const;
    void set_text(std::string& field, std::u16string_view value) const;
    CodePageChoice code_page_choice() const { return {UseCodePage, CodePage}; }

    seams::ErrorReporter& errors_;
    std::string title_, artist_, album_, comment_, year_;
    std::uint8_t track_ = 0;
    std::uint8_t genre_ = 255;
};

// Checks of the window's track and year texts.
bool IsValidTrack(std::string_view text);  // an integer of at least 0
bool IsValidYear(std::string_view text);   // an integer from 0 to 9999

}  // namespace tags
