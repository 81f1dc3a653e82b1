// Random lists, device rules and targets through the copy planner, checked
// for what must always hold of a plan:
// - no two sources get one destination (without letter case on device
//   targets), and a source listed again gets its first copy;
// - every playlist line leads from the playlist's folder to its entry's copy;
// - every name the plan makes is one the target's rules allow, within the
//   longest name;
// - no folder gets more files than the device reads unless the limits'
//   message says so;
// - nothing lies outside the target, also where a folder fails and its
//   entries go into the target instead.
//
// The input: four bytes of choices, then lines. Byte 0 picks the pass; byte 1
// holds switches (device names, ASCII names, overwrite, replace changed files,
// numbered names, a playlist in a folder, Windows-1252 lines, "\" in lines);
// byte 2 the longest name (0: none); byte 3 the files per folder (0: no
// limit). A line "e<path>[\t<tag value>]" is an entry (a song at that path
// under the music folder, made when it can be), "x<path>" a file and
// "d<path>" a folder the target holds already.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "copy/copy_passes.h"
#include "copy/plan_limits.h"
#include "copy/target_paths.h"
#include "devices/device_names.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

enum Switch : std::uint8_t {
    DeviceNames = 1,
    AsciiNames = 2,
    Overwrite = 4,
    ReplaceChanged = 8,
    Numbered = 16,
    PlaylistInFolder = 32,
    Windows1252 = 64,
    Backslash = 128,
};

constexpr std::size_t most_entries = 48;
constexpr std::size_t most_files = 24;

struct Input {
    std::uint8_t pass = 0;
    std::uint8_t switches = 0;
    std::size_t longest_name = 0;
    std::size_t files_per_folder = 0;
    std::vector<std::string> entries;  // relative to the music folder
    std::vector<std::string> tag_values;
    std::vector<std::string> files;    // in the target
    std::vector<std::string> folders;  // in the target
};

Input read_input(const std::uint8_t* data, std::size_t size) {
    Input input;
    input.pass = data[0] % 8;
    input.switches = data[1];
    input.longest_name = data[2] == 0 ? 0 : 4 + data[2] % 60;
    input.files_per_folder = data[3] == 0 ? 0 : 1 + data[3] % 6;
    const std::string_view lines(reinterpret_cast<const char*>(data) + 4, size - 4);
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const std::string_view text = line.substr(1);
        if (line[0] == 'e' && input.entries.size() < most_entries) {
            const std::size_t tab = text.find('\t');
            input.entries.emplace_back(text.substr(0, tab));
            input.tag_values.emplace_back(tab == std::string_view::npos ? std::string_view()
                                                                        : text.substr(tab + 1));
        } else if (line[0] == 'x' && input.files.size() < most_files) {
            input.files.emplace_back(text);
        } else if (line[0] == 'd' && input.folders.size() < most_files) {
            input.folders.emplace_back(text);
        }
    }
    return input;
}

// `relative` below `folder`, when it stays there and can be a path at all.
bool usable_below(std::string_view relative) {
    return !relative.empty() && relative.find('\0') == std::string_view::npos && copy::stays_inside(relative);
}

void make_file(const fs::path& file, std::string_view bytes) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh target and music folder holding what the input says.
void make_folders(const Input& input, const fs::path& music, const fs::path& target) {
    std::error_code ignored;
    fs::remove_all(music, ignored);
    fs::remove_all(target, ignored);
    fs::create_directories(music, ignored);
    fs::create_directories(target, ignored);
    for (const std::string& entry : input.entries)
        if (usable_below(entry)) make_file(music / entry, "audio of " + entry);
    for (const std::string& file : input.files)
        if (usable_below(file)) make_file(target / file, "a file the target held: " + file);
    for (const std::string& folder : input.folders)
        if (usable_below(folder)) fs::create_directories(target / folder, ignored);
}

copy::CopyPlan plan(const Input& input, const copy::ListSnapshot& list, const std::string& target,
                    const devices::TargetRules& rules) {
    const copy::PlaylistChoice playlist{target + "/Lists/mix.m3u", playlists::WrittenFormat::M3u};
    const bool numbered = (input.switches & Numbered) != 0;
    const std::string advanced_playlist =
        (input.switches & PlaylistInFolder) != 0 ? "Lists/mix.m3u" : "mix.m3u";
    switch (input.pass) {
        case 0:
            return copy::plan_copy_all(list, target, rules);
        case 1:
            return copy::plan_playlist_pass(list, target, playlist, false, nullptr, rules);
        case 2:
            return copy::plan_export_selected(list, target, playlist, rules);
        case 3:
            return copy::plan_tag_copy(list, target, input.tag_values, rules);
        case 4:
            return copy::plan_advanced_copy(
                list, {target, advanced_playlist, numbered, copy::AdvancedLayout::KeepStructure},
                input.tag_values, rules);
        case 5:
            return copy::plan_advanced_copy(list,
                                            {target, advanced_playlist, numbered, copy::AdvancedLayout::Flat},
                                            input.tag_values, rules);
        case 6:
            return copy::plan_advanced_copy(
                list, {target, advanced_playlist, numbered, copy::AdvancedLayout::AlbumFolders},
                input.tag_values, rules);
        default:
            return copy::plan_numbered_copy(list, target, rules);
    }
}

// UTF-16 units of a UTF-8 name: a character of four bytes takes two, any
// other character one, and so does each byte that is no UTF-8.
std::size_t utf16_units(std::string_view name) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        bool whole = i + length <= name.size();
        for (std::size_t k = 1; whole && k < length; ++k) whole = (name[i + k] & 0xC0) == 0x80;
        if (!whole || length == 1) {
            units += 1;
            i += 1;
            continue;
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// Every part of `path` below the target is a name the rules allow.
void check_names(std::string_view path, const std::string& inside, const devices::TargetRules& rules) {
    if (!path.starts_with(inside) || path.find('\0') != std::string_view::npos) std::abort();
    const std::string_view relative = path.substr(inside.size());
    if (!copy::stays_inside(relative)) std::abort();  // no "..", no empty part
    for (std::size_t start = 0; start <= relative.size();) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, slash - start);
        start = slash + 1;
        if (part == ".") continue;
        if (rules.device_names && devices::device_name(part) != part) std::abort();
        if (rules.ascii_names &&
            std::any_of(part.begin(), part.end(), [](char c) { return (c & 0x80) != 0; }))
            std::abort();
        if (rules.max_name_length > 0 && utf16_units(part) > rules.max_name_length) std::abort();
    }
}

// No two sources share a destination; a source listed again gets its first copy.
void check_destinations(const std::vector<std::pair<std::string, std::string>>& given, bool fold_case) {
    std::map<std::string, std::string> source_of;
    for (const auto& [destination, source] : given) {
        const std::string key = fold_case ? devices::device_name_key(destination) : destination;
        const auto [it, added] = source_of.emplace(key, source);
        if (!added && it->second != source) std::abort();
    }
}

// The line, read from the playlist's folder, names `destination`.
void check_line(const std::string& line, const copy::CopyPlan& plan, const std::string& destination) {
    std::string path = line;
    if (plan.rules.playlist.separator != '/')
        std::replace(path.begin(), path.end(), plan.rules.playlist.separator, '/');
    const fs::path folder = plan.playlist->path.parent_path();
    const fs::path leads_to = path.starts_with('/') ? fs::path(path) : (folder / path).lexically_normal();
    if (leads_to != fs::path(destination).lexically_normal()) std::abort();
}

void check(const copy::CopyPlan& plan, const std::string& target) {
    const std::string inside = copy::path_in(target, "");
    const devices::TargetRules& rules = plan.rules;
    std::vector<std::pair<std::string, std::string>> given;
    std::map<std::string, std::size_t> files_in;
    std::vector<std::size_t> foldered;
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const copy::PlannedEntry& entry = plan.entries[i];
        if (entry.destination.empty()) continue;
        check_names(entry.destination, inside, rules);
        if (entry.action != copy::PlannedAction::Repeat) given.emplace_back(entry.destination, entry.source);
        if (copy::leaves_a_file(entry.action))
            ++files_in[entry.destination.substr(0, entry.destination.rfind('/'))];
        if (plan.playlist && entry.line) check_line(*entry.line, plan, entry.destination);
        if (entry.folder && !plan.folders[*entry.folder].refused && !plan.folders[*entry.folder].whole_chain)
            foldered.push_back(i);
    }
    for (const copy::PlannedFolder& folder : plan.folders)
        if (!folder.refused) check_names(folder.path, inside, rules);
    check_destinations(given, devices::compares_without_case(rules));

    std::size_t fullest = 0;
    for (const auto& [folder, files] : files_in) fullest = std::max(fullest, files);
    if (rules.limits.files_per_folder > 0 && fullest > rules.limits.files_per_folder) {
        const auto problems = copy::limit_problems(plan);
        if (std::none_of(problems.begin(), problems.end(), [](const std::string& p) {
                return p.find("files in one folder") != std::string::npos;
            }))
            std::abort();
    }

    // Every folder that could fail fails: its entries go into the target, apart from every other copy there.
    const std::vector<copy::Placement> instead = copy::places_in_target(plan, foldered);
    std::vector<std::pair<std::string, std::string>> in_target;
    for (const auto& [destination, source] : given)
        if (destination.rfind('/') + 1 == inside.size()) in_target.emplace_back(destination, source);
    for (std::size_t k = 0; k < instead.size(); ++k) {
        const copy::Placement& place = instead[k];
        const std::string& source = plan.entries[foldered[k]].source;
        check_names(place.destination, inside, rules);
        if (place.destination.find('/', inside.size()) != std::string::npos) std::abort();
        if (place.action != copy::PlannedAction::Repeat) in_target.emplace_back(place.destination, source);
        if (plan.playlist && place.line) check_line(*place.line, plan, place.destination);
    }
    check_destinations(in_target, devices::compares_without_case(rules));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const Input input = read_input(data, size);
    const fs::path music = scratch_folder() / "music";
    const std::string target = (scratch_folder() / "stick").string();
    make_folders(input, music, target);

    copy::ListSnapshot list;
    for (const std::string& entry : input.entries)
        list.entries.push_back(copy::path_in(music.string(), entry));
    for (std::size_t i = 0; i < list.entries.size(); i += 2) list.selected.push_back(i);

    devices::TargetRules rules;
    rules.device_names = (input.switches & DeviceNames) != 0;
    rules.ascii_names = (input.switches & AsciiNames) != 0;
    rules.overwrite = (input.switches & Overwrite) != 0;
    rules.replace_changed = (input.switches & ReplaceChanged) != 0;
    rules.max_name_length = input.longest_name;
    rules.limits.files_per_folder = input.files_per_folder;
    if ((input.switches & Windows1252) != 0) rules.playlist.text = devices::PlaylistText::Windows1252;
    if ((input.switches & Backslash) != 0) rules.playlist.separator = '\\';

    check(plan(input, list, target, rules), target);
    return 0;
}
