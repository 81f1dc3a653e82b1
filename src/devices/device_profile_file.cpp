/*
 * Reads the user's profiles.ini into the list of offered device profiles, and turns a profile back
 * into key and value settings. One table, key_rules, pairs each key with a reader and a writer,
 * built from small parsers for words, numbers and loudness values. available_profiles walks the
 * file's sections in order, skips repeated section names, and has read_profile build each section
 * on top of the first built-in profile, key by key. A section with any bad line is dropped and
 * each problem becomes a message. An accepted section replaces the built-in profile of its name or
 * is appended; profile_settings walks the same table to write values.
 */
#include "devices/device_profile_file.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/profile_string.h"
#include "platform/text_file.h"
#include "platform/user_files.h"

namespace devices {
namespace {

// Names, keys and words of profiles.ini match as INI names do.
using platform::equal_ignoring_case;

// A word a key takes and what it stands for.
template <typename T>
struct Word {
    std::string_view text;
    T value;
};

// Each table lists the exact words a key accepts and is also searched backwards by word_of to
// write a field, so a field value that has no row writes as an empty string.
constexpr Word<NamesChoice> names_words[] = {
    {"auto", NamesChoice::Auto}, {"device", NamesChoice::Device}, {"keep", NamesChoice::Keep}};
constexpr Word<bool> switch_words[] = {{"yes", true}, {"no", false}};
constexpr Word<PlaylistText> text_words[] = {{"utf-8", PlaylistText::Utf8},
                                             {"windows-1252", PlaylistText::Windows1252}};
constexpr Word<char> separator_words[] = {{"/", '/'}, {"\\", '\\'}};
constexpr Word<std::string_view> extension_words[] = {{".m3u", ".m3u"}, {".m3u8", ".m3u8"}};
constexpr Word<tags::TagForm> tag_words[] = {{"as-is", tags::TagForm::AsTheyAre},
                                             {"v2.3+v1", tags::TagForm::Id3v23WithId3v1}};
constexpr Word<LoudnessMode> loudness_words[] = {
    {"off", LoudnessMode::Off}, {"track", LoudnessMode::Track}, {"album", LoudnessMode::Album}};
constexpr Word<bool> convert_words[] = {{"mp3", true}, {"none", false}};
constexpr Word<tags::PictureRule> picture_words[] = {{"keep", tags::PictureRule::Keep},
                                                     {"baseline", tags::PictureRule::Baseline},
                                                     {"remove", tags::PictureRule::Remove}};

// Rows are tried in order and the first whose text equals `value` without regard to letter case is
// stored, so "Device" sets NamesChoice::Device; with no match the field is left untouched and
// false makes the caller report the line.
template <typename T, std::size_t N, typename Field>
bool read_word(std::string_view value, const Word<T> (&words)[N], Field& field) {
    for (const Word<T>& word : words) {
        if (!equal_ignoring_case(word.text, value)) continue;
        field = word.value;
        return true;
    }
    return false;
}

// The reverse of read_word: the first row whose value equals the field gives the text.
template <typename T, std::size_t N, typename Field>
std::string word_of(const Word<T> (&words)[N], const Field& field) {
    for (const Word<T>& word : words)
        if (word.value == field) return std::string(word.text);
    return {};
}

// Plain decimal digits, no sign, at least `minimum`.
template <typename Number>
bool read_number(std::string_view value, Number minimum, Number& field) {
    Number number{};
    // from_chars stops at the first non-digit, so an `end` short of the text's end refuses "12a";
    // a value too large for Number sets an error and is refused, as is an empty text.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The explicit '-' test refuses any negative text whatever Number's signedness, and `minimum`
    // lets PictureSize refuse "8" while counts accept "0"; the field changes only when every test
    // passes.
    if (value.empty() || value.front() == '-' || error != std::errc() || end != value.data() + value.size() ||
        number < minimum)
        return false;
    field = number;
    return true;
}

bool read_count(std::string_view value, std::size_t& field) {
    // Counts accept 0, which the keys using them read as no limit or as the file system's own
    // length.
    return read_number(value, std::size_t{0}, field);
}

// A value a reader of its own made of the text; nothing: the text is refused.
template <typename T>
bool read_into(const std::optional<T>& value, T& field) {
    // For readers that return an optional: a value is copied into the field, while an empty
    // optional leaves the field as it was and makes the caller report the line.
    if (value) field = *value;
    return value.has_value();
}

// "-18", "-16.5": a loudness a device can be made for.
bool read_lufs(std::string_view value, double& field) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The same whole-text rule as read_number; the range is inclusive, so "0" and "-40" pass while
    // "-41" and "5" are refused.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < -40 || number > 0)
        return false;
    field = number;
    return true;
}

std::string lufs_text(double lufs) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same double, so -18
    // writes "-18" and -16.5 writes "-16.5"; on an error the value written is empty.
    const auto [end, error] = std::to_chars(text, text + sizeof text, lufs);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// One row per profiles.ini key: `read` parses a value into the profile and reports whether it was
// accepted, and `write` turns the same field back into text, so the two directions of a key stay
// side by side.
struct KeyRule {
    std::string_view key;
    SettingKind kind;
    std::string_view expected;  // what the key takes, for the message about a bad value
    bool (*read)(std::string_view value, DeviceProfile& profile);
    std::string (*write)(const DeviceProfile& profile);
};

// Captureless lambdas convert to plain function pointers, which lets this table be constexpr; row
// order is the order profile_settings returns, and a row's index is also its slot in
// read_profile's line_of_rule.
constexpr KeyRule key_rules[] = {
    {"Names", SettingKind::Word, "auto, device or keep",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, names_words, p.names); },
     [](const DeviceProfile& p) { return word_of(names_words, p.names); }},
    {"MaxNameLength", SettingKind::Number, "a number (0: as long as the file system allows)",
     [](std::string_view v, DeviceProfile& p) { return read_count(v, p.max_name_length); },
     [](const DeviceProfile& p) { return std::to_string(p.max_name_length); }},
    {"AsciiNames", SettingKind::Switch, "yes or no",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, switch_words, p.ascii_names); },
     [](const DeviceProfile& p) { return word_of(switch_words, p.ascii_names); }},
    {"FilesPerFolder", SettingKind::Number, "a number (0: no limit)",
     [](std::string_view v, DeviceProfile& p) { return read_count(v, p.limits.files_per_folder); },
     [](const DeviceProfile& p) { return std::to_string(p.limits.files_per_folder); }},
    {"FolderDepth", SettingKind::Number, "a number (0: no limit)",
     [](std::string_view v, DeviceProfile& p) { return read_count(v, p.limits.depth); },
     [](const DeviceProfile& p) { return std::to_string(p.limits.depth); }},
    {"TotalFiles", SettingKind::Number, "a number (0: no limit)",
     [](std::string_view v, DeviceProfile& p) { return read_count(v, p.limits.files); },
     [](const DeviceProfile& p) { return std::to_string(p.limits.files); }},
    {"TotalFolders", SettingKind::Number, "a number (0: no limit)",
     [](std::string_view v, DeviceProfile& p) { return read_count(v, p.limits.folders); },
     [](const DeviceProfile& p) { return std::to_string(p.limits.folders); }},
    {"PlaylistText", SettingKind::Word, "utf-8 or windows-1252",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, text_words, p.playlist.text); },
     [](const DeviceProfile& p) { return word_of(text_words, p.playlist.text); }},
    {"PlaylistSeparator", SettingKind::Word, "/ or \\",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, separator_words, p.playlist.separator); },
     [](const DeviceProfile& p) { return word_of(separator_words, p.playlist.separator); }},
    {"PlaylistExtension", SettingKind::Word, ".m3u or .m3u8",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, extension_words, p.playlist.extension); },
     [](const DeviceProfile& p) { return word_of(extension_words, p.playlist.extension); }},
    {"PlaylistSongsOnly", SettingKind::Switch, "yes or no",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, switch_words, p.playlist.songs_only); },
     [](const DeviceProfile& p) { return word_of(switch_words, p.playlist.songs_only); }},
    {"Tags", SettingKind::Word, "as-is or v2.3+v1",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, tag_words, p.tags.form); },
     [](const DeviceProfile& p) { return word_of(tag_words, p.tags.form); }},
    {"Pictures", SettingKind::Word, "keep, baseline or remove",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, picture_words, p.tags.render.pictures); },
     [](const DeviceProfile& p) { return word_of(picture_words, p.tags.render.pictures); }},
    {"PictureSize", SettingKind::Number, "a number of 16 or more",
     [](std::string_view v, DeviceProfile& p) { return read_number(v, 16, p.tags.render.max_picture_side); },
     [](const DeviceProfile& p) { return std::to_string(p.tags.render.max_picture_side); }},
    {"Plays", SettingKind::Word,
     "any, or formats of mp3, wma, aac, flac, vorbis, opus, wav, alac separated by commas",
     [](std::string_view v, DeviceProfile& p) { return read_into(read_played_formats(v), p.plays); },
     [](const DeviceProfile& p) { return played_formats_text(p.plays); }},
    {"ConvertTo", SettingKind::Word, "mp3 or none",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, convert_words, p.convert_to_mp3); },
     [](const DeviceProfile& p) { return word_of(convert_words, p.convert_to_mp3); }},
    {"Quality", SettingKind::Word, "V0 to V9, or CBR128, CBR160, CBR192, CBR224, CBR256 or CBR320",
     [](std::string_view v, DeviceProfile& p) { return read_into(read_quality(v), p.quality); },
     [](const DeviceProfile& p) { return quality_text(p.quality); }},
    {"Loudness", SettingKind::Word, "off, track or album",
     [](std::string_view v, DeviceProfile& p) { return read_word(v, loudness_words, p.loudness.mode); },
     [](const DeviceProfile& p) { return word_of(loudness_words, p.loudness.mode); }},
    {"LoudnessTarget", SettingKind::Number, "a loudness in LUFS from -40 to 0, such as -18",
     [](std::string_view v, DeviceProfile& p) { return read_lufs(v, p.loudness.target); },
     [](const DeviceProfile& p) { return lufs_text(p.loudness.target); }},
};

// The row of `key` in key_rules (compared as INI names are); the table's size when there is none.
std::size_t rule_index(std::string_view key) {
    std::size_t r = 0;
    while (r < std::size(key_rules) && !equal_ignoring_case(key_rules[r].key, key)) ++r;
    return r;
}

// The profile of one section, or nothing when a line of it is bad; a message
// for each bad line goes to `messages`.
std::optional<DeviceProfile> read_profile(const platform::ProfileFile::SectionLines& section,
                                          const std::string& file_name, std::vector<std::string>& messages) {
    // `good` lets every bad line be reported before the section is dropped, instead of stopping at
    // the first one.
    bool good = true;
    const auto refuse = [&](std::size_t line, const std::string& what) {
        messages.push_back(file_name + ", line " + std::to_string(line) + ": " + what + "; the profile \"" +
                           section.name + "\" is not offered");
        good = false;
    };
    // An empty name is refused, but the keys are still read so that their bad lines are reported
    // too.
    if (section.name.empty()) refuse(section.line, "a profile needs a name");

    // Starting from the first built-in profile gives absent keys its values; the name then takes
    // the section's own spelling.
    DeviceProfile profile = built_in_profiles().front();
    profile.name = section.name;
    std::size_t line_of_rule[std::size(key_rules)] = {};  // 0: the key is not given
    for (const auto& key : section.keys) {
        const std::size_t r = rule_index(key.key);
        // An unknown key fails the section, but reading goes on so that later lines are checked as
        // well.
        if (r == std::size(key_rules)) {
            refuse(key.line, "unknown key \"" + key.key + "\"");
            continue;
        }
        if (line_of_rule[r] != 0) continue;  // the first of a repeated key counts, as everywhere in INI files
        // Recorded before the value is read, so even a refused first value makes later repeats of
        // the key be skipped unchecked; this line is also the one the .m3u8 check below reports.
        line_of_rule[r] = key.line;
        const KeyRule& rule = key_rules[r];
        // A failed read leaves the field as it was; the message quotes the raw value and the row's
        // `expected`, as in "Loudness=loud: expected off, track or album".
        if (!rule.read(key.value, profile))
            refuse(key.line,
                   std::string(rule.key) + "=" + key.value + ": expected " + std::string(rule.expected));
    }
    // A .m3u8 playlist is always UTF-8: the extension is checked against the text.
    if (profile.playlist.extension == ".m3u8" && profile.playlist.text != PlaylistText::Utf8)
        refuse(line_of_rule[rule_index("PlaylistExtension")],
               "a .m3u8 playlist is UTF-8 text, not windows-1252");
    // Nothing rather than a partial profile, so a section with any bad line is dropped as a whole.
    if (!good) return std::nullopt;
    return profile;
}

// Case-insensitive search by name in which the first match wins; it finds both the built-in
// profile a user section replaces and the result of find_profile.
std::optional<std::size_t> index_of(const std::vector<DeviceProfile>& profiles, std::string_view name) {
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (equal_ignoring_case(profiles[i].name, name)) return i;
    return std::nullopt;
}

}  // namespace

std::filesystem::path profiles_file_path(const std::filesystem::path& executable,
                                         const std::filesystem::path& user_dir) {
    // The location rule is platform::user_file_path's, applied to this file's name.
    return platform::user_file_path(executable, user_dir, profiles_file_name);
}

ProfileList available_profiles(const std::filesystem::path& profiles_ini) {
    // The built-in profiles go in first, so every return path, a missing or unreadable file
    // included, offers them.
    ProfileList list{built_in_profiles(), {}};
    std::error_code ec;
    // exists with an error code returns false on failure, so a path that cannot be checked counts
    // as absent and gives no message.
    if (!std::filesystem::exists(profiles_ini, ec)) return list;
    std::string text;
    try {
        // read_file reports failure by throwing std::system_error; its text becomes the list's
        // only message and unreadable is set.
        text = platform::read_file(profiles_ini);
    } catch (const std::system_error& error) {
        list.messages.push_back(error.what());
        list.unreadable = true;
        return list;
    }

    // Messages name the file by its last component only, such as "profiles.ini".
    const std::string file_name = profiles_ini.filename().string();
    const auto sections = platform::ProfileFile(text).sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& section = sections[s];
        bool repeated = false;
        // Compares with every earlier section, including those dropped for bad lines, so a later
        // section of that name is skipped even when the first one was refused.
        for (std::size_t earlier = 0; earlier < s && !repeated; ++earlier)
            repeated = equal_ignoring_case(sections[earlier].name, section.name);
        if (repeated) {
            // As everywhere in INI files, the first section of a name counts.
            list.messages.push_back(file_name + ", line " + std::to_string(section.line) +
                                    ": the profile \"" + section.name +
                                    "\" again; only its first section is read");
            continue;
        }
        std::optional<DeviceProfile> profile = read_profile(section, file_name, list.messages);
        // A refused section has already added its messages.
        if (!profile) continue;
        // Only a built-in profile can have the name: the user's are all named apart.
        if (const auto same = index_of(list.profiles, profile->name)) {
            // The replacement keeps the built-in profile's place in the list and takes the
            // section's spelling, so "[car stereo]" replaces "Car stereo" and is listed as "car
            // stereo".
            list.profiles[*same] = *profile;
        } else {
            // Other user profiles go after every built-in one, in file order.
            list.profiles.push_back(*profile);
        }
    }
    return list;
}

const DeviceProfile* find_profile(const ProfileList& list, std::string_view name) {
    // The pointer points into list.profiles and holds only while that list lives and its vector is
    // not changed.
    const auto index = index_of(list.profiles, name);
    return index ? &list.profiles[*index] : nullptr;
}

std::vector<ProfileSetting> profile_settings(const DeviceProfile& profile) {
    std::vector<ProfileSetting> settings;
    // One setting per row of key_rules, in table order, each value from the row's write; a field
    // that no word matches writes as an empty value.
    for (const KeyRule& rule : key_rules) settings.push_back({rule.key, rule.write(profile), rule.kind});
    return settings;
}

}  // namespace devices
