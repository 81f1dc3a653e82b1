// trackferry tags: everything the tag layer reads from a file's ID3v1 and
// ID3v2 tags, frame by frame, to see why a file reads as it does.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "arguments.h"
#include "command.h"
#include "file_problem.h"
#include "platform/code_pages.h"
#include "stream_error_reporter.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_frame_kinds.h"
#include "tags/id3v2_tag.h"
#include "tags/tag_text.h"

namespace cli {
namespace {

using tags::TagResult;

// A value between quotes that cannot disturb the terminal: control
// characters as escapes, bytes that are not UTF-8 read in the tag code page.
std::string shown(std::string_view bytes) {
    // Valid UTF-8 is kept as it is, and anything else is first decoded from the tag code page, so
    // the loop below always walks UTF-8. Multi-byte UTF-8 bytes are all 0x80 or above, so they
    // pass through unescaped.
    const std::string text =
        platform::is_valid_utf8(bytes) ? std::string(bytes) : platform::to_utf8(bytes, tags::tag_code_page);
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Besides control bytes and DEL, the quote and the backslash are escaped too, so a value
        // can never close its quotes early or pass for an escape. For example, a tab prints as
        // \x09 and a quote as \x22.
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\') {
            char escape[8];
            // "\xNN" plus the terminator is five bytes, which fits the eight-byte buffer.
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// UTF-16 text from ID3v2 frames is converted to UTF-8 and then goes through the same escaping.
std::string shown(std::u16string_view text) {
    return shown(tags::to_utf8(text));
}

void print_result(std::ostream& out, std::string_view name, TagResult result) {
    // Success prints as "read" and any other result as the tag layer's meaning text; the numeric
    // code follows in both cases.
    const std::string_view what = result == TagResult::Success ? "read" : tags::meaning(result);
    out << name << ": " << what << " (result " << tags::code(result) << ")\n";
}

void list_id3v1(std::ostream& out, const std::filesystem::path& file, seams::ErrorReporter& errors) {
    tags::TID3v1Tag tag(errors);
    std::ifstream stream(file, std::ios::binary);
    const TagResult result = tag.ReadFromStream(stream);
    // Version11 is read after ReadFromStream, so the label reflects what that read found.
    print_result(out, tag.Version11 ? "ID3v1.1" : "ID3v1", result);
    // On any result but Success only the result line appears, and no fields are printed.
    if (result != TagResult::Success) return;
    // Track prints as a bare number, while every text field goes through shown.
    out << "  Title    " << shown(tag.Title()) << "\n"
        << "  Artist   " << shown(tag.Artist()) << "\n"
        << "  Album    " << shown(tag.Album()) << "\n"
        << "  Year     " << shown(tag.Year()) << "\n"
        << "  Comment  " << shown(tag.Comment()) << "\n"
        << "  Track    " << tag.Track() << "\n"
        << "  Genre    " << shown(tag.Genre()) << "\n";
}

bool is_kind(const tags::TID3v2Frame& frame, tags::FrameKind kind) {
    // The identifier is looked up for the frame's own tag version, because identifiers differ
    // between versions (ID3v2.2 uses three-character ones).
    return frame.ID == tags::frame_id(kind, frame.Version);
}

// What the frame holds, for the kinds whose body the tag layer decodes.
std::string frame_content(const tags::TID3v2Frame& frame) {
    using tags::FrameKind;
    // Frames the tag layer could not parse get a fixed note, so no Get call is made on a body that
    // was left undecoded.
    if (!frame.Parsable) return "compressed, encrypted or unknown flags: kept as stored";
    // Comment and lyrics frames share one layout of language, description and text, so both are
    // read through GetComment.
    if (is_kind(frame, FrameKind::Comment) || is_kind(frame, FrameKind::Lyrics)) {
        const tags::FrameComment comment = frame.GetComment();
        return "language " + shown(comment.language) + " description " + shown(comment.description) +
               " text " + shown(comment.text);
    }
    if (is_kind(frame, FrameKind::UserDefinedUrl)) {
        const tags::FrameUserDefinedUrl url = frame.GetUserDefinedUrl();
        return "description " + shown(url.description) + " url " + shown(url.url);
    }
    if (is_kind(frame, FrameKind::Picture)) {
        std::string picture;
        // GetPicture fills picture with the image bytes, but only their count is printed, so image
        // data never reaches the terminal.
        const tags::FramePicture info = frame.GetPicture(picture);
        return "type " + shown(info.mime_type) + " picture type " + std::to_string(info.picture_type) +
               " description " + shown(info.description) + " " + std::to_string(picture.size()) +
               " picture bytes";
    }
    if (is_kind(frame, FrameKind::Rating)) {
        const tags::FrameRating rating = frame.GetRating();
        // The rating line also carries the play counter read from the same frame.
        return "owner " + shown(rating.owner) + " rating " + std::to_string(rating.rating) +
               " play counter " + std::to_string(frame.GetPlayCounter());
    }
    // The specific kinds are matched first, so their richer layouts take precedence over these
    // generic T (text) and W (URL) prefixes.
    if (frame.ID.front() == 'T') return "text " + shown(frame.GetText());
    if (frame.ID.front() == 'W') return "url " + shown(frame.GetUrl());
    // Any other frame yields an empty string, and list_id3v2 then prints no colon after it.
    return {};
}

std::string flag_bytes(const tags::TID3v2Frame& frame) {
    // ID3v2.2 frame headers carry no flag bytes, so nothing is printed for version 2 frames.
    if (frame.Version == 2) return {};
    char text[32];
    // This prints the status and format bytes in hex; for example, status 0 and format 0x40 print
    // as " flags 00 40".
    std::snprintf(text, sizeof text, " flags %02X %02X", frame.status_flags(), frame.format_flags());
    return text;
}

void list_id3v2(std::ostream& out, const std::filesystem::path& file, seams::ErrorReporter& errors) {
    // Unlike the ID3v1 reader, this one takes the reporter by pointer and opens the file itself.
    tags::TID3v2Tag tag(&errors);
    const TagResult result = tag.ReadFromFile(file);
    print_result(out, "ID3v2", result);
    // The header and frames are listed whenever a tag exists, even when the result was not
    // Success, so a damaged tag still shows what was read.
    if (!tag.Exists) return;
    // Version and revision are converted to int so they print as numbers even if they are stored
    // in a character-sized type.
    out << "  version 2." << int{tag.Version} << "." << int{tag.Revision} << ", " << tag.TagSize
        << " bytes with header";
    if (tag.UsePadding) out << ", " << tag.Padding << " bytes of padding";
    // Each set header flag is appended in this fixed order, for example ", unsynchronised,
    // footer".
    for (const auto& [set, name] : {std::pair{tag.Unsynchronised, "unsynchronised"},
                                    {tag.Compression, "compressed"},
                                    {tag.ExtendedHeader, "extended header"},
                                    {tag.Experimental, "experimental"},
                                    {tag.Footer, "footer"},
                                    {tag.UnknownFlags, "unknown flags"}})
        if (set) out << ", " << name;
    out << "\n";
    for (const tags::TID3v2Frame& frame : tag.FrameList) {
        out << "  " << frame.ID << " size " << frame.size() << flag_bytes(frame);
        // An empty description leaves the parentheses out.
        const std::string_view description = tags::describe_frame_id(frame.ID, frame.Version);
        if (!description.empty()) out << " (" << description << ")";
        const std::string content = frame_content(frame);
        if (!content.empty()) out << ": " << content;
        out << "\n";
    }
}

int run_tags(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {}, {});
    // Exactly one positional is accepted and no options are defined; the help text gives exit code
    // 2 for bad arguments.
    if (parsed.positional.size() != 1) throw UsageError("expected one FILE");
    const std::filesystem::path file = parsed.positional.front();
    // This check runs before anything is printed, so a missing file produces only the reason on
    // err and no "File:" line.
    if (const auto problem = unreadable_file(file)) {
        err << "trackferry tags: " << file.string() << ": " << *problem << "\n";
        return exit_failed;
    }
    // Errors the tag readers report go to err and stay apart from the listing on out.
    StreamErrorReporter errors(err);
    out << "File: " << shown(file.string()) << "\n";
    list_id3v1(out, file, errors);
    list_id3v2(out, file, errors);
    // The exit code is exit_done even when a file has no tags or a read failed.
    return exit_done;
}

const Command tags_command{"tags", "list the ID3v1 fields and every ID3v2 frame of a file",
                           "Usage: trackferry tags FILE\n"
                           "Lists what the tag layer reads from FILE: the ID3v1 fields, the ID3v2 tag's\n"
                           "version, size, padding and flags, and every ID3v2 frame in file order with\n"
                           "its identifier, size, flag bytes and, where the frame kind has one, its\n"
                           "decoded content. Each tag's line ends with the tag layer's result code.\n"
                           "Control characters in values are shown as \\xNN.\n"
                           "Exit code 0 when FILE was read (also when it has no tags), 3 when it is\n"
                           "missing, a folder or not readable (the reason goes to standard error), 2 for\n"
                           "bad arguments.\n",
                           run_tags};
// The unnamed namespace lets every command file use the same name registered for its
// RegisterCommand object.
const RegisterCommand registered{tags_command};

}  // namespace
}  // namespace cli
