/*
 * Reads and writes the options file: three positional lines of TRUE or FALSE, then key lines
 * "Key=value" in any order, each ending in CR LF. Reading splits the text into lines and takes the
 * positional switches. It then looks each key up after line three, keeping the Options default
 * when a key is missing. The advanced copy settings come back only as a whole, when their layout
 * is one of the known values. Writing emits the same order and leaves out the optional lines that
 * are empty or off.
 */
#include "app/options_file.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"
#include "platform/user_files.h"

namespace app {
namespace {

constexpr std::string_view safe_names_key = "SafeNames";
constexpr std::string_view verify_key = "Verify";
constexpr std::string_view replace_changed_key = "ReplaceChanged";
constexpr std::string_view mirror_key = "RemoveWhatLeft";
constexpr std::string_view target_device_key = "TargetDevice";
constexpr std::string_view advanced_target_key = "AdvancedTarget";
constexpr std::string_view advanced_playlist_key = "AdvancedPlaylist";
constexpr std::string_view advanced_number_key = "AdvancedNumber";
constexpr std::string_view advanced_layout_key = "AdvancedLayout";
constexpr std::string_view hidden_columns_key = "HiddenColumns";
constexpr std::string_view file_names_only_key = "FileNamesOnly";
constexpr std::string_view advanced_layouts[] = {"0", "1", "2"};
// Key lines are looked for only from this index on, so a key is never read from the positional
// switches.
constexpr std::size_t positional_lines = 3;

// Every line without its line end.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // CR LF and LF line ends both work: A CR LF B LF gives the lines A and B, with no empty
        // line after the final line end.
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // A last line with no line end is taken whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Positional line `index`; a missing line is empty.
std::string_view positional(const std::vector<std::string_view>& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : std::string_view{};
}

// The switch of the key line "key=TRUE" or "key=FALSE" after the positional
// lines; `fallback` when no such line is there or its value is neither word.
bool key_switch(const std::vector<std::string_view>& lines, std::string_view key, bool fallback) {
    for (std::size_t i = positional_lines; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // The key must be followed directly by '=', so the key Verify does not match a line
        // VerifyAll=TRUE.
        if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") continue;
        const std::string_view value = line.substr(key.size() + 1);
        if (value == "TRUE") return true;
        // Any other value, lower case included, is passed over, and a later line with the same key
        // may still decide.
        if (value == "FALSE") return false;
    }
    return fallback;
}

// The text of the first key line "key=..." after the positional lines; empty when there is none.
std::string_view key_text(const std::vector<std::string_view>& lines, std::string_view key) {
    for (std::size_t i = positional_lines; i < lines.size(); ++i) {
        // Unlike key_switch, this takes the first matching line, even when its value is empty.
        if (lines[i].starts_with(key) && lines[i].substr(key.size(), 1) == "=")
            return lines[i].substr(key.size() + 1);
    }
    return {};
}

std::string switch_line(bool on) { return on ? "TRUE\r\n" : "FALSE\r\n"; }

std::string key_line(std::string_view key, bool on) { return std::string(key) + "=" + switch_line(on); }

std::string text_line(std::string_view key, std::string_view text) {
    return std::string(key) + "=" + std::string(text) + "\r\n";
}

std::optional<AdvancedCopyOptions> advanced_copy_of(const std::vector<std::string_view>& lines) {
    const std::string_view layout = key_text(lines, advanced_layout_key);
    const auto* known = std::find(std::begin(advanced_layouts), std::end(advanced_layouts), layout);
    // A missing or unknown layout drops all four advanced settings, not only the layout.
    if (known == std::end(advanced_layouts)) return std::nullopt;
    // The layout number is the position in advanced_layouts, so the text "2" gives 2.
    return AdvancedCopyOptions{std::string(key_text(lines, advanced_target_key)),
                               std::string(key_text(lines, advanced_playlist_key)),
                               key_switch(lines, advanced_number_key, false),
                               static_cast<int>(known - std::begin(advanced_layouts))};
}

std::string advanced_copy_lines(const std::optional<AdvancedCopyOptions>& advanced) {
    const auto one_line = [](std::string_view text) {
        return text.find_first_of("\r\n") == std::string_view::npos;
    };
    // A target or playlist name with a line break would split its key line, so the whole block is
    // left out and reads back as none.
    if (!advanced || !one_line(advanced->target) || !one_line(advanced->playlist_name)) return {};
    // to_string writes any layout number, but only 0 to 2 are read back.
    return text_line(advanced_target_key, advanced->target) +
           text_line(advanced_playlist_key, advanced->playlist_name) +
           key_line(advanced_number_key, advanced->number_all_files) +
           text_line(advanced_layout_key, std::to_string(advanced->layout));
}

std::vector<std::string> names_of(std::string_view joined) {
    std::vector<std::string> names;
    while (!joined.empty()) {
        const std::size_t end = joined.find(',');
        // Empty names are skipped: "a,,b," gives the names a and b.
        if (end != 0) names.emplace_back(joined.substr(0, end));
        joined.remove_prefix(end == std::string_view::npos ? joined.size() : end + 1);
    }
    return names;
}

std::string hidden_columns_line(const std::vector<std::string>& names) {
    std::string joined;
    // The comma is added only once joined has text, so an empty first name leaves no leading
    // comma; when all names are empty, no line is written.
    for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
    return joined.empty() ? std::string() : text_line(hidden_columns_key, joined);
}

}  // namespace

std::filesystem::path options_file_path(const std::filesystem::path& executable,
                                        const std::filesystem::path& user_dir) {
    // The file is named after the executable with .cfg, so player.exe gives player.cfg;
    // user_file_path picks the folder.
    return platform::user_file_path(executable, user_dir, executable.filename().replace_extension(".cfg"));
}

std::optional<Options> read_options_file(const std::filesystem::path& file) {
    std::error_code ec;
    // An error while checking counts as a missing file.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::string text = platform::read_file(file);
    const auto lines = lines_of(text);
    Options options;
    // Only the exact word TRUE turns a switch on; a missing line or any other text reads as off.
    options.size_from_selection = positional(lines, 0) == "TRUE";
    options.internal_player = positional(lines, 1) == "TRUE";
    options.overwrite = positional(lines, 2) == "TRUE";
    // Overwrite and internal player are exclusive; when both lines are TRUE, overwrite wins.
    if (options.overwrite) options.internal_player = false;  // radio group, line 3 applied last
    // The fallback is the value Options starts with.
    options.safe_names = key_switch(lines, safe_names_key, options.safe_names);
    options.verify = key_switch(lines, verify_key, options.verify);
    options.replace_changed = key_switch(lines, replace_changed_key, options.replace_changed);
    options.mirror = key_switch(lines, mirror_key, options.mirror);
    options.target_device = key_text(lines, target_device_key);
    options.advanced_copy = advanced_copy_of(lines);
    options.hidden_columns = names_of(key_text(lines, hidden_columns_key));
    options.file_names_only = key_switch(lines, file_names_only_key, options.file_names_only);
    return options;
}

void write_options_file(const std::filesystem::path& file, const Options& options) {
    // Missing folders are created first; a failure there throws, as no error code is passed.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The lines come in the order the reader expects. The target device, the advanced block, the
    // hidden columns and the FileNamesOnly line are written only when set.
    platform::write_whole_file(
        file, switch_line(options.size_from_selection) + switch_line(options.internal_player) +
                  switch_line(options.overwrite) + key_line(safe_names_key, options.safe_names) +
                  key_line(verify_key, options.verify) +
                  key_line(replace_changed_key, options.replace_changed) + key_line(mirror_key, options.mirror) +
                  (options.target_device.empty() ? std::string()
                                                 : text_line(target_device_key, options.target_device)) +
                  advanced_copy_lines(options.advanced_copy) + hidden_columns_line(options.hidden_columns) +
                  (options.file_names_only ? key_line(file_names_only_key, true) : std::string()));
}

}  // namespace app
