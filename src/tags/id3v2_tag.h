#pragma once
// The ID3v2 tag at the start of an MP3 file: the header, the frames in file
// order, the accessors the summary and the tag window use, and writing back
// either into the old tag's space or by replacing the whole file.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "tags/id3v2_frame.h"
#include "tags/id3v2_frame_kinds.h"
#include "tags/tag_result.h"
#include "tags/tag_text.h"

namespace seams {
class ErrorReporter;
}

namespace tags {

class TID3v2Tag {
public:
    // `reporter` shows the message of an unexpected failure (result 12); with
    // none, nothing is shown.
    explicit TID3v2Tag(seams::ErrorReporter* reporter = nullptr);

    void Clear();

    // Reads the tag from the start of a file. 1 when the file does not exist.
    TagResult ReadFromFile(const std::filesystem::path& file);
    // Reads the tag from the start of the stream.
    TagResult ReadFromStream(std::istream& stream);
    // Reads the tag from the first bytes of a file (the whole tag, or less when
    // the file is shorter).
    TagResult ReadFromBytes(std::string_view file_start);

    // Writes the tag in front of the file's audio: in place when the old tag
    // has room to spare, otherwise by writing a complete new file beside the
    // old one and renaming it over it, so a failure never harms the audio.
    // With `id3v1_block` (a rendered ID3v1 tag) the file's ID3v1 tag is
    // replaced in the same write: in place only when both tags fit where the
    // old ones are, otherwise in the one rewrite, so the file gets both new
    // tags or keeps both old ones.
    TagResult WriteToFile(const std::filesystem::path& file, std::string_view id3v1_block = {});

    std::u16string Title() const { return GetText(FrameKind::Title); }
    std::u16string Artist() const { return GetText(FrameKind::LeadArtist); }
    std::u16string Album() const { return GetText(FrameKind::Album); }
    std::u16string Year() const { return GetText(FrameKind::Year); }
    // The genre text, with a genre number in parentheses resolved to its name.
    std::u16string Genre() const;

    // The text of the first frame of `kind`; empty when there is none.
    std::u16string GetText(FrameKind kind) const;
    // For text kinds: replaces, deletes (empty text) or appends the frame.
    void SetText(FrameKind kind, std::u16string_view text);

    // Language "*" or empty matches any; description "*" matches any.
    std::u16string GetComment(std::string_view language, std::u16string_view description) const;
    void SetComment(std::string_view language, std::u16string_view description, std::u16string_view text);
    std::u16string GetLyrics(std::string_view language, std::u16string_view description) const;

    std::string GetUrl(FrameKind kind) const;
    void SetUrl(FrameKind kind, std::string_view url);
    std::string GetUserDefinedUrl(std::u16string_view description) const;
    void SetUserDefinedUrl(std::u16string_view description, std::string_view url);

    // Owner "*" matches any rating frame.
    std::uint8_t GetRating(std::string_view owner) const;
    void SetRating(std::string_view owner, std::uint8_t rating);

    // Appends the picture bytes of the first matching picture frame ("*": the
    // first of all) to `picture` and returns its MIME type; empty when none.
    std::string GetPicture(std::string& picture, std::u16string_view description) const;
    // Without `picture` the matching frame is deleted. "*" as MIME type or
    // description keeps the found frame's; an empty `picture` is filled with the
    // found frame's picture.
    void SetPicture(std::string_view mime_type, std::uint8_t picture_type, std::string* picture,
                    std::u16string_view description);

    std::vector<TID3v2Frame> FrameList;
    bool Exists = false;
    std::uint8_t Version = 3;
    std::uint8_t Revision = 0;
    bool Unsynchronised = false;
    bool Compression = false;
    bool ExtendedHeader = false;
    bool Experimental = false;
    bool Footer = false;
    bool UnknownFlags = false;
    std::uint32_t Padding = 0;
    std::uint32_t TagSize = 0;
    std::uint32_t NewTagSize = 0;
    bool UsePadding = true;
    bool UseClusterSize = true;
    std::filesystem::path FileName;
    bool AlwaysWriteUnicode = false;
    bool UseCodePage = false;
    TCodePage CodePage;

private:
    TagResult read_frames(std::string_view file_start);
    // Appends a frame of `kind` carrying the tag's text settings; nullptr when
    // the tag's version has no frame of that kind.
    TID3v2Frame* add_frame(FrameKind kind);
    void delete_frame(const TID3v2Frame* frame);
    std::string assemble_tag();
    TagResult report(const std::exception& failure);

    seams::ErrorReporter* reporter_;
};

}  // namespace tags
