/*
 * Parses the text of an INI-style profile into section heads and key entries, each with its line
 * number. Section and key names match without regard to ASCII case. A lookup searches only the
 * first section of that name holding any entry. Values are trimmed, unquoted and cut to
 * profile_value_cap.
 */
#include "platform/profile_string.h"

#include "platform/text_file.h"

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string unquote_and_cap(std::string_view value) {
    // Only a matching pair of quotes is removed: 'x' becomes x, while 'x stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, profile_value_cap));
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

ProfileFile::ProfileFile(std::string_view text) {
    // Files saved by editors that mark UTF-8 would otherwise hide their first section.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::string section;
    std::size_t section_index = 0;
    bool in_section = false;
    for (std::size_t line_number = 1; !text.empty(); ++line_number) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = trim(text.substr(0, end));
        // CR LF ends one line, as a CR or LF alone does.
        if (end == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        }

        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            // Without a ']' the rest of the line is the name, so "[Tags" gives "Tags"; text after
            // ']' is dropped.
            section = std::string(trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            // Indexes count from 1 per head, so two heads of the same name stay apart; sections()
            // relies on this and looks each one up at index - 1.
            ++section_index;
            section_heads_.push_back({section, line_number});
            in_section = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first head, blank lines and lines without '=' are skipped; a line
        // starting with ';' that holds an '=' still becomes an entry.
        if (!in_section || equals == std::string_view::npos) continue;
        entries_.push_back({section_index, section, std::string(trim(line.substr(0, equals))),
                            unquote_and_cap(trim(line.substr(equals + 1))), line_number});
    }
}

ProfileFile ProfileFile::load(const std::filesystem::path& file) {
    // A missing or unreadable file parses as empty text, so every lookup gives its default.
    return ProfileFile(read_whole_file(file).value_or(std::string()));
}

std::string ProfileFile::value(std::string_view section, std::string_view key,
                               std::string_view default_value) const {
    // Windows takes the first section of a name; a later section of the same
    // name is never searched.
    const Entry* first_of_section = nullptr;
    for (const Entry& e : entries_) {
        if (first_of_section == nullptr) {
            if (!equal_ignoring_case(e.section, section)) continue;
            first_of_section = &e;
        } else if (e.section_index != first_of_section->section_index) {
            break;
        }
        if (equal_ignoring_case(e.key, key)) return e.value;
    }
    // The default is capped the same way as stored values.
    return std::string(default_value.substr(0, profile_value_cap));
}

std::vector<ProfileFile::SectionLines> ProfileFile::sections() const {
    std::vector<SectionLines> sections;
    for (const SectionHead& head : section_heads_) sections.push_back({head.name, head.line, {}});
    for (const Entry& e : entries_) sections[e.section_index - 1].keys.push_back({e.key, e.value, e.line});
    return sections;
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value) {
    return ProfileFile::load(file).value(section, key, default_value);
}

}  // namespace platform
