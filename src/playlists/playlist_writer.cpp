/*
 * Turns track entries into the text of M3U and WPL playlists. Each entry first becomes a line in
 * its format's form through written_line or playlist_only_lines; m3u_playlist_text and
 * wpl_playlist_text then wrap those lines in the format's header and tail, inserting them
 * unchanged. So lines must be built for the same format they are laid out in. entries_left_out
 * pairs entries with their built lines to find the ones a CR or LF would split, and
 * ask_unicode_format points the translator at its dictionary before asking whether WPL entries use
 * the Unicode form.
 */
#include "playlists/playlist_writer.h"

#include "platform/code_pages.h"
#include "texts/language_catalogue.h"
#include "texts/text_format.h"
#include "texts/version.h"

namespace playlists {
namespace {

// Ends every written line, the last one included, and also fills the placeholder in the NEW_FORMAT
// question.
constexpr std::string_view line_end = "\r\n";

std::string created_with() { return "Created with " + texts::application_title(); }

void append_line(std::string& text, std::string_view line) {
    text += line;
    text += line_end;
}

// Escapes only these five bytes; every other byte, non-ASCII ones included, is appended unchanged.
void append_xml_character(std::string& text, char c) {
    switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '"':
            text += "&quot;";
            break;
        case '\'':
            text += "&apos;";
            break;
        default:
            text += c;
    }
}

}  // namespace

// Any format other than M3u yields ".wpl".
std::string_view written_extension(WrittenFormat format) { return format == WrittenFormat::M3u ? ".m3u" : ".wpl"; }

std::string with_written_extension(std::string_view path, WrittenFormat format) {
    const std::string_view extension = written_extension(format);
    const std::size_t dot = path.rfind('.');
    // The comparison is exact and case-sensitive: for "a.b/mix" the last dot is at 1, ".b/mix"
    // differs from ".m3u", so ".m3u" is appended.
    const bool has_it = dot != std::string_view::npos && path.substr(dot) == extension;
    std::string result(path);
    if (!has_it) result += extension;
    return result;
}

bool fits_on_one_line(std::string_view line) { return line.find_first_of("\r\n") == std::string_view::npos; }

std::vector<std::string> entries_left_out(std::span<const std::string> entries, std::span<const std::string> lines) {
    std::vector<std::string> left_out;
    // Stops at the shorter span, so extra entries or extra lines are ignored; entries[i] is
    // reported when lines[i] holds a CR or LF.
    for (std::size_t i = 0; i < lines.size() && i < entries.size(); ++i) {
        if (!fits_on_one_line(lines[i])) left_out.push_back(entries[i]);
    }
    return left_out;
}

std::string_view entry_file_name(std::string_view entry) {
    const std::size_t slash = entry.rfind('/');
    // With no slash the whole entry is returned, and with a trailing slash an empty view;
    // backslashes are not separators here. The view points into `entry`.
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

std::string xml_text(std::string_view text) {
    std::string xml;
    xml.reserve(text.size());
    for (const char c : text) append_xml_character(xml, c);
    return xml;
}

std::string written_line(std::string_view line, WrittenFormat format, const TCharToEntityTranslator* unicode) {
    // M3U lines go out unchanged, even when a translator is given.
    if (format == WrittenFormat::M3u) return std::string(line);
    if (!unicode) return xml_text(line);
    std::string written;
    for (const char c : platform::to_utf8(line, "UTF-8")) {
        // What the dictionary replaces it writes as it says; what it leaves
        // alone must still be XML.
        const std::string_view character(&c, 1);
        const std::string replaced = unicode->Translate(character);
        if (replaced == character) {
            append_xml_character(written, c);
        } else {
            // A replacement is appended without XML escaping, so the dictionary's text must
            // already be valid inside an attribute.
            written += replaced;
        }
    }
    return written;
}

std::string unicode_entry(std::string_view entry, const TCharToEntityTranslator& translator) {
    // Only the file name is kept; the folder part of the entry is dropped.
    return written_line(entry_file_name(entry), WrittenFormat::Wpl, &translator);
}

std::vector<std::string> playlist_only_lines(std::span<const std::string> entries, WrittenFormat format,
                                             const TCharToEntityTranslator* unicode) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    // The Unicode form applies only to WPL; with M3U the translator is ignored and the full path
    // is written.
    const bool unicode_form = unicode && format == WrittenFormat::Wpl;
    for (const std::string& entry : entries)
        lines.push_back(unicode_form ? unicode_entry(entry, *unicode) : written_line(entry, format, nullptr));
    return lines;
}

std::string m3u_playlist_text(std::span<const std::string> lines, bool full_header) {
    std::string text;
    append_line(text, "#EXTM3U");
    // The full header adds one comment line right after "#EXTM3U"; without it, the lines follow
    // directly.
    if (full_header) append_line(text, "#" + created_with());
    for (const std::string& line : lines) append_line(text, line);
    return text;
}

std::string wpl_playlist_text(std::span<const std::string> lines) {
    std::string text;
    append_line(text, "<?wpl version=\"1.0\"?>");
    append_line(text, "<smil>");
    append_line(text, "    <head>");
    append_line(text, "         <meta name=\"Generator\" content=\"Microsoft Windows Media Player -- 9.0.0.3075\"/>");
    append_line(text, "         <author/>");
    append_line(text, "         <title>" + created_with() + "</title>");
    append_line(text, "    </head>");
    append_line(text, "    <body>");
    append_line(text, "        <seq>");
    // Each line goes inside the quoted src attribute unescaped, so a raw '"' in it would end the
    // attribute early; written_line must have escaped it.
    for (const std::string& line : lines) append_line(text, "             <media src=\"" + line + "\"/>");
    append_line(text, "        </seq>");
    append_line(text, "    </body>");
    append_line(text, "</smil>");
    return text;
}

std::string playlist_text(WrittenFormat format, std::span<const std::string> lines, bool full_header) {
    // Any format other than M3u gets the WPL layout, and full_header is then ignored.
    return format == WrittenFormat::M3u ? m3u_playlist_text(lines, full_header) : wpl_playlist_text(lines);
}

bool ask_unicode_format(seams::Dialogs& dialogs, const std::filesystem::path& app_dir,
                        TCharToEntityTranslator& translator) {
    // The dictionary is set before asking, so it is set whatever the answer.
    translator.SetDictionaryFile((app_dir / "Latin.ini").string());
    const std::string question =
        texts::format_text(texts::language_text(app_dir, texts::misc::NEW_FORMAT), {std::string_view(line_end)});
    // Only a Yes answer returns true.
    return dialogs.message_box(question, "Description", seams::MessageIcon::Information,
                               seams::MessageButtons::YesNo) == seams::MessageAnswer::Yes;
}

}  // namespace playlists
