// trackferry info: the audio file summary of each file, as the program reads it.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "arguments.h"
#include "command.h"
#include "file_problem.h"
#include "formats/audio_file.h"
#include "json_output.h"
#include "platform/ordered_reads.h"
#include "platform/regular_file.h"
#include "stream_error_reporter.h"
#include "utf8_sequence.h"

namespace cli {
namespace {

void append_escape(std::string& out, const char* format, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, code);
    out += escape;
}

// 8-bit text for the console: a tag cannot move the cursor or hide a byte.
// Control characters, "\" and bytes that are not valid UTF-8 become \xXX
// (C1 controls \u00XX); everything else passes as it is.
std::string console_text(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence(bytes);
        const auto byte = static_cast<unsigned char>(bytes[0]);
        const bool c1_control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0;
        if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '\\') {
            append_escape(out, "\\x%02X", byte);
        } else if (c1_control) {
            append_escape(out, "\\u%04X", static_cast<unsigned char>(bytes[1]));
        } else {
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

// Writes the fields one per line ("Name: value") or as one JSON object.
class FieldWriter {
public:
    FieldWriter(std::ostream& out, bool json) : out_(out), json_(json) {}
    ~FieldWriter() { out_ << (json_ ? json_line(document_) : "\n"); }
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;

    // A text ends at its first NUL byte, as the window shows it: a tag field
    // padded with NULs is empty, not four invisible characters.
    void text(const char* name, const std::string& value) {
        const std::string_view shown = std::string_view(value).substr(0, value.find('\0'));
        if (json_) {
            document_[name] = json_text(shown);
        } else {
            line(name, console_text(shown));
        }
    }
    // A number or a flag reads the same in both forms.
    void number(const char* name, std::int64_t value) { field(name, value); }
    void flag(const char* name, bool value) { field(name, value); }

private:
    void field(const char* name, const Json& value) {
        if (json_) {
            document_[name] = value;
        } else {
            line(name, value.dump());
        }
    }
    void line(const char* name, const std::string& value) { out_ << name << ": " << value << "\n"; }

    std::ostream& out_;
    bool json_;
    Json document_ = Json::object();
};

void print_summary(const formats::TAudioFile& a, std::ostream& out, bool json) {
    FieldWriter w(out, json);
    w.text("FilePath", a.FilePath);
    w.text("FileName", a.FileName);
    w.text("Directory", a.Directory);
    w.number("FileSize", a.FileSize);
    w.text("Artist", a.Artist);
    w.text("Title", a.Title);
    w.text("Album", a.Album);
    w.text("Year", a.Year);
    w.text("Genre", a.Genre);
    w.text("Comment", a.Comment);
    w.number("Duration", a.Duration);
    w.number("Bitrate", a.Bitrate);
    w.flag("Vbr", a.Vbr);
    w.text("ChannelMode", a.ChannelMode);
    w.number("Samplerate", a.Samplerate);
    w.text("Format", a.Format);
    w.number("Version", a.Mpeg.Version);
    w.number("Layer", a.Mpeg.Layer);
    w.number("FirstHeaderPosition", a.Mpeg.FirstHeaderPosition);
    w.number("Frames", a.Mpeg.Frames);
    w.flag("Valid", a.Valid);
}

// What info prints for one FILE: why it cannot be read, or its summary.
struct FileInfo {
    std::string problem;
    std::optional<formats::TAudioFile> summary;
};

int run_info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {}, {"--json"});
    if (parsed.positional.empty()) throw UsageError("expected at least one FILE");
    const std::vector<std::string>& paths = parsed.positional;
    StreamErrorReporter errors(err);
    int exit_code = exit_done;
    // The files are read on every core and printed in the order given; each is
    // opened once, to check it and to read it.
    platform::read_in_order<FileInfo>(
        paths.size(), errors,
        [&](std::size_t i, seams::ErrorReporter& file_errors) {
            const platform::RegularFile file(paths[i]);
            FileInfo info;
            if (!file.ok()) {
                info.problem = file_problem_text(file.error());
                return info;
            }
            info.summary.emplace(file_errors).GetAudioInfo(paths[i], file);
            return info;
        },
        [&](std::size_t i, FileInfo& info) {
            if (info.summary) {
                print_summary(*info.summary, out, parsed.has("--json"));
            } else {
                err << "trackferry info: " << paths[i] << ": " << info.problem << "\n";
                exit_code = exit_failed;
            }
            return true;
        });
    return exit_code;
}

const Command info_command{"info", "print the audio file summary of files",
                           "Usage: trackferry info [--json] FILE...\n"
                           "Prints what the program learns about each FILE: FilePath, FileName,\n"
                           "Directory, FileSize, Artist, Title, Album, Year, Genre, Comment, Duration\n"
                           "(seconds), Bitrate (kbit/s), Vbr, ChannelMode, Samplerate (Hz), Format\n"
                           "(MP3, FLAC, Ogg Vorbis, Opus, AAC, ALAC, WAV or WMA; empty when not read),\n"
                           "the MPEG frame analysis Version, Layer, FirstHeaderPosition, Frames, and\n"
                           "Valid (the file's format was read). \".mp3\", \".mp2\", \".mp1\", \".flac\",\n"
                           "\".ogg\", \".oga\", \".opus\", \".m4a\", \".mp4\", \".m4b\", \".wav\" and \".wma\"\n"
                           "files are read; other files get only their name and size. A text field ends at its first NUL byte, as the window\n"
                           "shows it. A FILE that is missing, a folder or not readable gets no summary:\n"
                           "it is named on standard error with the reason (\"no such file\", \"is a\n"
                           "folder\", \"permission denied\"), the other files are still printed, and\n"
                           "the exit code is 3 (0 when every file was printed, 2 for bad arguments).\n"
                           "Without --json, one \"Name: value\" line per field and an empty line after\n"
                           "each file; in texts, control characters, \"\\\" and bytes that are not\n"
                           "valid UTF-8 are written as \\xXX (XX = the byte in hex). With --json, one\n"
                           "JSON object per file per line; text bytes that are not valid UTF-8 are\n"
                           "written as \\udcXX, so every byte can be restored.\n",
                           run_info};
const RegisterCommand registered{info_command};

}  // namespace
}  // namespace cli
