/*
 * Reads an ID3v2 tag from a file, a stream or a byte buffer into header fields and a list of
 * frames, and offers lookups and edits on that list. Reading goes from file to stream to bytes:
 * the stream is read in chunks up to the size the header claims, the header flags are decoded,
 * then frames are parsed one after another until bytes that cannot begin an identifier, which
 * count as padding. Each accessor finds the first frame whose identifier is the kind's identifier
 * for the current Version and that a matcher accepts. Setters replace that frame, delete it when
 * given an empty value, or append a new one.
 */
#include "tags/id3v2_tag.h"

#include <algorithm>
#include <fstream>

#include "seams/error_reporter.h"
#include "tags/genre_list.h"
#include "tags/id3v2_tag_header.h"

namespace tags {
namespace {

// The most one pass adds to the read buffer, so memory stays within one chunk of the bytes really
// read, however large the header's claimed size.
constexpr std::size_t read_chunk = 1 << 20;

// Frame identifiers use only digits and upper-case letters; a zero byte or any other value where
// an identifier should begin marks the start of padding in read_frames.
bool is_identifier_character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The first frame with identifier `id` that `matches` accepts.
template <typename FrameList, typename Match>
auto first_frame(FrameList& frames, std::string_view id, Match matches) -> decltype(&frames.front()) {
    // frame_id gives an empty identifier when the version has no frame of a kind, so lookups for
    // such kinds find nothing.
    if (id.empty()) return nullptr;
    for (auto& frame : frames)
        if (frame.ID == id && matches(frame)) return &frame;
    return nullptr;
}

bool any_frame(const TID3v2Frame&) {
    return true;
}

// Anything but the wildcards must equal the frame's field exactly, so "eng" with an empty
// description matches only a comment whose description is empty.
auto comment_matching(std::string_view language, std::u16string_view description) {
    return [language, description](const TID3v2Frame& frame) {
        const FrameComment comment = frame.GetComment();
        return (language == "*" || language.empty() || comment.language == language) &&
               (description == u"*" || comment.description == description);
    };
}

// GetPicture needs a buffer for the picture bytes; they are discarded, as only the description is
// compared.
auto picture_matching(std::u16string_view description) {
    return [description](const TID3v2Frame& frame) {
        std::string ignored;
        return description == u"*" || frame.GetPicture(ignored).description == description;
    };
}

auto rating_matching(std::string_view owner) {
    return [owner](const TID3v2Frame& frame) { return owner == "*" || frame.GetRating().owner == owner; };
}

// Unlike the other matchers this one has no wildcard: "*" matches only a frame whose description
// is literally "*".
auto user_defined_url_matching(std::u16string_view description) {
    return [description](const TID3v2Frame& frame) {
        return frame.GetUserDefinedUrl().description == description;
    };
}

// The genre number in "(17)" or "(17)Rock": the digits between the first "("
// and the first ")", when they name an entry of the genre list.
std::optional<unsigned> genre_reference(std::u16string_view text) {
    const std::size_t open = text.find(u'(');
    const std::size_t close = text.find(u')');
    // Only the first "(" and the first ")" are looked at: "(17)Rock" gives open 0, close 3 and the
    // digits "17"; "()" and ")(" are rejected because the close must lie at least two places after
    // the open.
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || close <= open + 1)
        return std::nullopt;
    unsigned number = 0;
    for (const char16_t c : text.substr(open + 1, close - open - 1)) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - u'0');
        // Checking the bound after each digit stops the value as soon as it leaves the list's
        // range, so a long run of digits cannot overflow; leading zeros pass, "(017)" giving 17.
        if (number >= GenreNames.size()) return std::nullopt;
    }
    return number;
}

}  // namespace

TID3v2Tag::TID3v2Tag(seams::ErrorReporter* reporter) : reporter_(reporter) {}

// FileName, AlwaysWriteUnicode, UseCodePage and CodePage are left untouched, so text settings
// chosen before a read carry over to the frames it creates.
void TID3v2Tag::Clear() {
    FrameList.clear();
    Exists = false;
    Version = 3;
    Revision = 0;
    Unsynchronised = Compression = ExtendedHeader = Experimental = Footer = UnknownFlags = false;
    Padding = TagSize = NewTagSize = 0;
    UsePadding = true;
    UseClusterSize = true;
}

// Turns any exception from reading or writing into UnexpectedError; the message reaches the
// reporter only when one was given.
TagResult TID3v2Tag::report(const std::exception& failure) {
    if (reporter_ != nullptr) reporter_->report(failure.what());
    return TagResult::UnexpectedError;
}

TagResult TID3v2Tag::ReadFromFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload does not throw: a missing path or a directory gives FileNotFound,
    // and the old tag is cleared so it cannot pass for this file's.
    if (!std::filesystem::is_regular_file(file, error)) {
        Clear();
        return TagResult::FileNotFound;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Clear();
        return TagResult::ReadError;
    }
    return ReadFromStream(stream);
}

TagResult TID3v2Tag::ReadFromStream(std::istream& stream) {
    try {
        // Clearing the state first lets a stream left at end of file be read again from its start.
        stream.clear();
        stream.seekg(0);
        std::string bytes(10, '\0');
        stream.read(bytes.data(), 10);
        // A stream shorter than 10 bytes leaves a short buffer, which parse_id3v2_header answers
        // with ReadError.
        bytes.resize(static_cast<std::size_t>(stream.gcount()));
        const ID3v2Header header = parse_id3v2_header(bytes);
        // Read in chunks, so a header that claims more than the file holds
        // costs no more memory than the file's size.
        while (header.result == TagResult::Success && bytes.size() < header.tag_size && stream) {
            const std::size_t old_size = bytes.size();
            // Each pass grows the buffer by at most read_chunk, then trims it to what was actually
            // read; a short read sets the fail state and ends the loop. For a claimed size of 3
            // MiB + 10, the passes add 1 MiB three times.
            bytes.resize(std::min<std::size_t>(header.tag_size, old_size + read_chunk));
            stream.read(bytes.data() + old_size, static_cast<std::streamsize>(bytes.size() - old_size));
            bytes.resize(old_size + static_cast<std::size_t>(stream.gcount()));
        }
        // Clears the end-of-file state a short read may have set; a truncated buffer is still
        // parsed, as read_frames keeps to the bytes present.
        stream.clear();
        return ReadFromBytes(bytes);
    } catch (const std::exception& failure) {
        return report(failure);
    }
}

TagResult TID3v2Tag::ReadFromBytes(std::string_view file_start) {
    try {
        // Cleared first, so a header that fails leaves an empty tag with Exists false.
        Clear();
        const ID3v2Header header = parse_id3v2_header(file_start);
        if (header.result != TagResult::Success) return header.result;
        Exists = true;
        Version = header.version;
        Revision = header.revision;
        TagSize = header.tag_size;
        Unsynchronised = (header.flags & 0x80) != 0;
        // 2.2 uses bit 6 for compression; 2.3 and 2.4 use it for an extended header and bit 5 for
        // experimental, and only 2.4 uses bit 4 for the footer, hence the unknown-bit masks 0x1F
        // and 0x0F.
        if (Version == 2) {
            Compression = (header.flags & 0x40) != 0;
            UnknownFlags = (header.flags & 0x3F) != 0;
        } else {
            ExtendedHeader = (header.flags & 0x40) != 0;
            Experimental = (header.flags & 0x20) != 0;
            Footer = Version == 4 && (header.flags & 0x10) != 0;
            UnknownFlags = (header.flags & (Version == 3 ? 0x1F : 0x0F)) != 0;
        }
        // The header fields stay set, but no frames are read from a compressed 2.2 tag.
        if (Compression) return TagResult::CompressedV22;
        return read_frames(file_start);
    } catch (const std::exception& failure) {
        return report(failure);
    }
}

TagResult TID3v2Tag::read_frames(std::string_view file_start) {
    std::uint64_t frames_start = 10;
    if (ExtendedHeader) {
        // The ten header bytes, the four-byte size field and at least two more bytes must be
        // present before the size is used.
        if (file_start.size() < 16) return TagResult::ReadError;
        const std::string_view size_field = file_start.substr(10, 4);
        // Version 3 counts the bytes after the size field, version 4 the whole
        // extended header.
        const std::uint64_t length = Version == 3 ? std::uint64_t{read_be32(size_field)} + 4
                                                  : std::uint64_t{read_syncsafe(size_field)};
        if (length < 6) return TagResult::ReadError;
        frames_start += length;
    }
    // Frames are looked for inside the tag only, never in the audio behind it.
    const std::uint64_t tag_end = std::min<std::uint64_t>(TagSize - (Footer ? 10 : 0), file_start.size());
    if (frames_start > tag_end) return TagResult::ReadError;
    std::string_view area = file_start.substr(frames_start, tag_end - frames_start);
    // The declared tag bytes outside the area, the footer included; they are added to Padding when
    // the frames end early.
    const std::uint64_t bytes_behind_area = TagSize - tag_end;
    // Declared outside the if so that `area`, which may view it, stays valid through the whole
    // frame loop.
    std::string resynchronised;
    // Before 2.4, unsynchronisation covers the whole frame area, so it is undone once here, before
    // any frame is parsed.
    if (Unsynchronised && Version < 4) {
        resynchronised = resynchronise(area);
        area = resynchronised;
    }

    // Stays false when frames fill the area to its end; WriteToFile then writes no padding and
    // never writes in place.
    UsePadding = false;
    const std::size_t id_length = Version == 2 ? 3 : 4;
    ByteReader in(area);
    while (in.remaining() > 0) {
        // Near the end, fewer than id_length bytes may remain; if they are all identifier
        // characters the read below fails with ReadError, otherwise they count as padding.
        const std::string_view id = area.substr(in.position(), std::min(id_length, in.remaining()));
        if (!std::all_of(id.begin(), id.end(), is_identifier_character)) {
            // Example: with TagSize 1000, no footer and the whole tag read, frames ending 390
            // bytes before the area's end give Padding 390.
            Padding = static_cast<std::uint32_t>(in.remaining() + bytes_behind_area);
            UsePadding = true;
            break;
        }
        if (!in.read(id_length)) return TagResult::ReadError;
        TID3v2Frame frame(id, Version);
        // A frame that fails to parse fails the whole read; frames read before it stay in
        // FrameList.
        if (!frame.ReadFromStream(in)) return TagResult::ReadError;
        frame.AlwaysWriteUnicode = AlwaysWriteUnicode;
        frame.UseCodePage = UseCodePage;
        frame.CodePage = CodePage;
        FrameList.push_back(std::move(frame));
    }
    return TagResult::Success;
}

// emplace_back can reallocate FrameList, so frame pointers taken before this call are no longer
// valid; the returned one lasts until FrameList next changes.
TID3v2Frame* TID3v2Tag::add_frame(FrameKind kind) {
    const std::string_view id = frame_id(kind, Version);
    if (id.empty()) return nullptr;
    TID3v2Frame& frame = FrameList.emplace_back(id, Version);
    frame.AlwaysWriteUnicode = AlwaysWriteUnicode;
    frame.UseCodePage = UseCodePage;
    frame.CodePage = CodePage;
    return &frame;
}

void TID3v2Tag::delete_frame(const TID3v2Frame* frame) {
    // `frame` must point into FrameList; its index comes from the pointer difference, and later
    // frames shift down one place.
    FrameList.erase(FrameList.begin() + (frame - FrameList.data()));
}

std::u16string TID3v2Tag::GetText(FrameKind kind) const {
    const TID3v2Frame* frame = first_frame(FrameList, frame_id(kind, Version), any_frame);
    return frame != nullptr ? frame->GetText() : std::u16string();
}

void TID3v2Tag::SetText(FrameKind kind, std::u16string_view text) {
    const std::string_view id = frame_id(kind, Version);
    // Only identifiers beginning with T, the text frames, are set here; other kinds, and kinds the
    // version lacks, are ignored.
    if (id.empty() || id.front() != 'T') return;
    if (TID3v2Frame* frame = first_frame(FrameList, id, any_frame)) {
        // Empty text deletes only the first frame of the kind; a repeat after it remains, and
        // GetText then returns its text.
        if (text.empty())
            delete_frame(frame);
        else
            frame->SetText(text);
    } else if (!text.empty()) {
        // add_frame cannot return nullptr here, because the identifier was just found non-empty
        // for the same kind and version.
        add_frame(kind)->SetText(text);
    }
}

std::u16string TID3v2Tag::Genre() const {
    const std::u16string text = GetText(FrameKind::ContentType);
    // Example: "(17)Rock" resolves to genre_name(17), dropping "Rock"; plain "Rock", or a number
    // outside the list, comes back unchanged.
    const std::optional<unsigned> number = genre_reference(text);
    if (!number) return text;
    const std::string_view name = genre_name(*number);
    // Each char of the name becomes one UTF-16 unit, without conversion.
    return std::u16string(name.begin(), name.end());
}

std::u16string TID3v2Tag::GetComment(std::string_view language, std::u16string_view description) const {
    const TID3v2Frame* frame = first_frame(FrameList, frame_id(FrameKind::Comment, Version),
                                           comment_matching(language, description));
    return frame != nullptr ? frame->GetComment().text : std::u16string();
}

std::u16string TID3v2Tag::GetLyrics(std::string_view language, std::u16string_view description) const {
    // Lyrics frames carry language, description and text as comments do, and are read through
    // GetComment.
    const TID3v2Frame* frame =
        first_frame(FrameList, frame_id(FrameKind::Lyrics, Version), comment_matching(language, description));
    return frame != nullptr ? frame->GetComment().text : std::u16string();
}

void TID3v2Tag::SetComment(std::string_view language, std::u16string_view description,
                           std::u16string_view text) {
    // Any language other than "*" that is not three characters long, the empty one included,
    // becomes "eng", so unlike GetComment an empty language here does not match any.
    if (language != "*" && language.size() != 3) language = "eng";
    TID3v2Frame* frame = first_frame(FrameList, frame_id(FrameKind::Comment, Version),
                                     comment_matching(language, description));
    // With no match and empty text nothing happens; a version without comment frames makes
    // add_frame return nullptr, which also ends the call.
    if (frame != nullptr && text.empty()) {
        delete_frame(frame);
        return;
    }
    if (frame == nullptr && !text.empty()) frame = add_frame(FrameKind::Comment);
    if (frame != nullptr) frame->SetComment(language, description, text);
}

std::string TID3v2Tag::GetUrl(FrameKind kind) const {
    const TID3v2Frame* frame = first_frame(FrameList, frame_id(kind, Version), any_frame);
    return frame != nullptr ? frame->GetUrl() : std::string();
}

void TID3v2Tag::SetUrl(FrameKind kind, std::string_view url) {
    TID3v2Frame* frame = first_frame(FrameList, frame_id(kind, Version), any_frame);
    if (frame != nullptr && url.empty()) {
        delete_frame(frame);
        return;
    }
    if (frame == nullptr && !url.empty()) frame = add_frame(kind);
    if (frame != nullptr) frame->SetUrl(url);
}

std::string TID3v2Tag::GetUserDefinedUrl(std::u16string_view description) const {
    const TID3v2Frame* frame = first_frame(FrameList, frame_id(FrameKind::UserDefinedUrl, Version),
                                           user_defined_url_matching(description));
    return frame != nullptr ? frame->GetUserDefinedUrl().url : std::string();
}

void TID3v2Tag::SetUserDefinedUrl(std::u16string_view description, std::string_view url) {
    TID3v2Frame* frame = first_frame(FrameList, frame_id(FrameKind::UserDefinedUrl, Version),
                                     user_defined_url_matching(description));
    if (frame != nullptr && url.empty()) {
        delete_frame(frame);
        return;
    }
    if (frame == nullptr && !url.empty()) frame = add_frame(FrameKind::UserDefinedUrl);
    if (frame != nullptr) frame->SetUserDefinedUrl(description, url);
}

std::uint8_t TID3v2Tag::GetRating(std::string_view owner) const {
    const TID3v2Frame* frame =
        first_frame(FrameList, frame_id(FrameKind::Rating, Version), rating_matching(owner));
    // A rating of 0 doubles as no frame, because SetRating deletes the frame when given 0.
    return frame != nullptr ? frame->GetRating().rating : 0;
}

void TID3v2Tag::SetRating(std::string_view owner, std::uint8_t rating) {
    TID3v2Frame* frame = first_frame(FrameList, frame_id(FrameKind::Rating, Version), rating_matching(owner));
    if (frame != nullptr && rating == 0) {
        delete_frame(frame);
        return;
    }
    if (frame != nullptr) {
        // With owner "*", the found frame keeps its owner and only the rating changes.
        const std::string kept_owner = owner == "*" ? frame->GetRating().owner : std::string(owner);
        frame->SetRating(kept_owner, rating);
    } else if (rating != 0) {
        if (TID3v2Frame* added = add_frame(FrameKind::Rating)) added->SetRating(owner, rating);
    }
}

std::string TID3v2Tag::GetPicture(std::string& picture, std::u16string_view description) const {
    const TID3v2Frame* frame =
        first_frame(FrameList, frame_id(FrameKind::Picture, Version), picture_matching(description));
    return frame != nullptr ? frame->GetPicture(picture).mime_type : std::string();
}

void TID3v2Tag::SetPicture(std::string_view mime_type, std::uint8_t picture_type, std::string* picture,
                           std::u16string_view description) {
    TID3v2Frame* frame =
        first_frame(FrameList, frame_id(FrameKind::Picture, Version), picture_matching(description));
    std::string mime(mime_type);
    std::u16string text(description);
    if (frame != nullptr) {
        if (picture == nullptr) {
            delete_frame(frame);
            return;
        }
        // An empty `picture` receives the found frame's bytes, so the caller's string is filled as
        // a side effect before being written back.
        if (text == u"*" || mime == "*" || picture->empty()) {
            std::string found_picture;
            const FramePicture found = frame->GetPicture(found_picture);
            if (text == u"*") text = found.description;
            if (mime == "*") mime = found.mime_type;
            if (picture->empty()) *picture = std::move(found_picture);
        }
    } else {
        // With no frame to replace, a missing or empty picture adds nothing; "*" as description
        // becomes empty, and "*" as MIME type becomes image/jpeg.
        if (picture == nullptr || picture->empty()) return;
        frame = add_frame(FrameKind::Picture);
        if (frame == nullptr) return;
        if (text == u"*") text.clear();
        if (mime == "*") mime = "image/jpeg";
    }
    frame->SetPicture(mime, picture_type, *picture, text);
}

}  // namespace tags
