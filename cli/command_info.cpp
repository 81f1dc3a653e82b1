// trackferry info: the audio file summary of each file, as the program reads it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "arguments.h"
#include "command.h"
#include "stream_error_reporter.h"
#include "tags/audio_file.h"

namespace cli {
namespace {

// Length of the valid UTF-8 sequence at the start of `bytes`, 0 when there is none.
std::size_t utf8_sequence(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t code;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto trail = static_cast<unsigned char>(bytes[i]);
        if ((trail & 0xC0) != 0x80) return 0;
        code = (code << 6) | (trail & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void append_escape(std::string& out, const char* format, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, code);
    out += escape;
}

// A JSON string of 8-bit text. Valid UTF-8 passes as it is; a byte that is not
// part of valid UTF-8 becomes the lone surrogate \udcXX (XX = the byte), so
// no byte is lost and none is mistaken for a character.
std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence(bytes);
        const auto byte = static_cast<unsigned char>(bytes[0]);
        if (length == 0) {
            append_escape(out, "\\u%04x", 0xDC00 + byte);
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20) {
            append_escape(out, "\\u%04x", byte);
        } else {
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return out + "\"";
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
    ~FieldWriter() { out_ << (json_ ? "}\n" : "\n"); }
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;

    void text(const char* name, const std::string& value) {
        field(name, json_ ? json_string(value) : console_text(value));
    }
    void number(const char* name, std::int64_t value) { field(name, std::to_string(value)); }
    void flag(const char* name, bool value) { field(name, value ? "true" : "false"); }

private:
    void field(const char* name, const std::string& value) {
        if (json_) {
            out_ << (first_ ? "{" : ",") << '"' << name << "\":" << value;
        } else {
            out_ << name << ": " << value << "\n";
        }
        first_ = false;
    }

    std::ostream& out_;
    bool json_;
    bool first_ = true;
};

void print_summary(const tags::TAudioFile& a, std::ostream& out, bool json) {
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
    w.number("Version", a.Mpeg.Version);
    w.number("Layer", a.Mpeg.Layer);
    w.number("FirstHeaderPosition", a.Mpeg.FirstHeaderPosition);
    w.number("Frames", a.Mpeg.Frames);
    w.flag("Valid", a.Mpeg.Valid);
}

int run_info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {}, {"--json"});
    if (parsed.positional.empty()) throw UsageError("expected at least one FILE");
    StreamErrorReporter errors(err);
    for (const std::string& path : parsed.positional) {
        tags::TAudioFile audio(errors);
        audio.GetAudioInfo(path);
        print_summary(audio, out, parsed.has("--json"));
    }
    return 0;
}

const Command info_command{
    "info",
    "print the audio file summary of files",
    "Usage: trackferry info [--json] FILE...\n"
    "Prints what the program learns about each FILE: FilePath, FileName,\n"
    "Directory, FileSize, Artist, Title, Album, Year, Genre, Comment, Duration\n"
    "(seconds), Bitrate (kbit/s), Vbr, ChannelMode, Samplerate (Hz), and of the\n"
    "MPEG frame analysis Version, Layer, FirstHeaderPosition, Frames, Valid.\n"
    "\".mp3\", \".mp2\" and \".mp1\" files are analysed; other files get only\n"
    "their name and size. A missing file is no error: its summary is printed.\n"
    "Without --json, one \"Name: value\" line per field and an empty line after\n"
    "each file; in texts, control characters, \"\\\" and bytes that are not\n"
    "valid UTF-8 are written as \\xXX (XX = the byte in hex). With --json, one\n"
    "JSON object per file per line; text bytes that are not valid UTF-8 are\n"
    "written as \\udcXX, so every byte can be restored.\n",
    run_info};
const RegisterCommand registered{info_command};

}  // namespace
}  // namespace cli
