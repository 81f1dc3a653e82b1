#pragma once
// Reads INI ("profile") files with the rules of the Windows profile-string
// reader, which language files, PLS playlists and update responses rely on:
// section and key names match without regard to letter case, the value is the
// text after the first "=" with blanks trimmed and one enclosing pair of double
// or single quotes removed, cut to 2047 characters. A file that cannot be read
// behaves as an empty file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t profile_value_cap = 2047;

// How section and key names match: ASCII letters without regard to case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

class ProfileFile {
public:
    // Parses INI text held in memory.
    explicit ProfileFile(std::string_view text);
    // Reads and parses a file; an unreadable file gives an empty profile.
    static ProfileFile load(const std::filesystem::path& file);

    // The value of the first key of that name in the first section of that
    // name, or default_value when either is missing. A key present with an
    // empty value yields an empty text.
    std::string value(std::string_view section, std::string_view key,
                      std::string_view default_value) const;

    // Every section in file order, also a repeated or empty one, with its
    // keys in file order and the line (from 1) of each, for readers that
    // name a line in their messages.
    struct KeyLine {
        std::string key;
        std::string value;
        std::size_t line;
    };
    struct SectionLines {
        std::string name;
        std::size_t line;  // of its "[name]"
        std::vector<KeyLine> keys;
    };
    std::vector<SectionLines> sections() const;

private:
    struct Entry {
        std::size_t section_index;  // sections of the same name stay apart
        std::string section;
        std::string key;
        std::string value;
        std::size_t line;
    };
    std::vector<Entry> entries_;
    struct SectionHead {
        std::string name;
        std::size_t line;
    };
    std::vector<SectionHead> section_heads_;  // section index i + 1
};

// One lookup that reads the file anew, as the Windows call does.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value);

}  // namespace platform
