#include "copy/relay_journal.h"

#include <limits.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <initializer_list>
#include <unordered_set>

#include "copy/relay_fillers.h"
#include "copy/relay_places.h"
#include "copy/relay_slots.h"
#include "copy/target_paths.h"
#include "devices/device_names.h"
#include "platform/folder_entries.h"
#include "platform/inside_folder.h"
#include "platform/text_fields.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view mark = "trackferry relay 2";
// The previous version wrote how many fillers it made, not their names.
constexpr std::string_view previous_mark = "trackferry relay 1";

std::optional<std::size_t> number_of(std::string_view field) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return number;
}

// The longest name and path the system takes.
constexpr std::size_t longest_name = NAME_MAX;
constexpr std::size_t longest_path = PATH_MAX;

bool is_plain_name(std::string_view name) {
    return !name.empty() && name.size() <= longest_name && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos;
}

bool same_on_medium(std::string_view name, std::string_view other) {
    return devices::device_name_key(name) == devices::device_name_key(other);
}

// Each name plain and once, no filler among the order, every filler named like one.
bool names_hold(const RelayJournal& journal) {
    std::unordered_set<std::string_view> seen;
    for (const std::string& name : journal.order)
        if (!is_plain_name(name) || !seen.insert(name).second) return false;
    for (const std::string& filler : journal.fillers)
        if (!is_filler_name(filler) || !seen.insert(filler).second) return false;
    return journal.fillers.size() <= most_fillers(journal.order);
}

// The target's re-lay never moves the work folder; a folder's re-lay lies
// outside it, and is not its own rebuilt folder.
bool folder_holds(const RelayJournal& journal) {
    if (journal.root) {
        for (const std::string& name : journal.order)
            if (same_on_medium(name, work_folder_name)) return false;
        return journal.folder.empty();
    }
    const fs::path folder(journal.folder);
    return journal.fillers.empty() && journal.folder.size() < longest_path &&
           platform::is_plain_relative(folder) &&
           !same_on_medium(folder.begin()->string(), work_folder_name) &&
           !same_on_medium(folder.filename().string(), rebuilt_folder_name);
}

enum class Place { Missing, Folder, Other };

// What lies at `relative` inside the target, itself: Other also when a
// link or a file stands on the way.
Place place_of(const std::string& target, const fs::path& relative) {
    if (relative.empty()) return Place::Folder;
    if (const auto status = platform::status_inside(target, relative))
        return S_ISDIR(status->st_mode) ? Place::Folder : Place::Other;
    return place_of(target, relative.parent_path()) == Place::Other ? Place::Other : Place::Missing;
}

// Entries of the folder at `relative` when it is one; the work folder is
// none a re-lay moves.
std::size_t entries_at(const std::string& target, const fs::path& relative, Place place) {
    if (place != Place::Folder) return 0;
    std::vector<std::string> names = platform::listed_entries(path_in(target, relative.string()));
    if (relative.empty()) std::erase(names, std::string(work_folder_name));
    return names.size();
}

}  // namespace

std::string RelayJournal::text() const {
    std::string text(mark);
    for (const std::string& field : std::initializer_list<std::string>{root ? "root" : "rebuild", folder,
                                                                       std::to_string(fillers.size())})
        text += '\0' + field;
    for (const std::string& name : fillers) text += '\0' + name;
    for (const std::string& name : order) text += '\0' + name;
    return text;
}

std::optional<RelayJournal> parse_relay_journal(std::string_view text) {
    const std::vector<std::string_view> fields = platform::fields_of(text, '\0');
    if (fields.size() < 4 || (fields[0] != mark && fields[0] != previous_mark) ||
        (fields[1] != "root" && fields[1] != "rebuild"))
        return std::nullopt;
    const std::optional<std::size_t> fillers = number_of(fields[3]);
    const bool named = fields[0] == mark;
    if (!fillers || (named && *fillers > fields.size() - 4)) return std::nullopt;
    RelayJournal journal;
    journal.root = fields[1] == "root";
    journal.folder = fields[2];
    const std::size_t first_name = 4 + (named ? *fillers : 0);
    journal.fillers.assign(fields.begin() + 4, fields.begin() + static_cast<std::ptrdiff_t>(first_name));
    journal.order.assign(fields.begin() + static_cast<std::ptrdiff_t>(first_name), fields.end());
    if (!named) {
        // Bounded first: the names are made one by one.
        if (*fillers > most_fillers(journal.order)) return std::nullopt;
        journal.fillers = filler_names(*fillers, journal.order, LetterCase::Kept);
    }
    if (!names_hold(journal) || !folder_holds(journal)) return std::nullopt;
    return journal;
}

bool fits_target(const RelayJournal& journal, const std::string& target) {
    // The folder re-laid, and the one its entries wait in meanwhile.
    const fs::path folder(journal.folder);
    const fs::path waiting = journal.root ? fs::path(std::string(work_folder_name)) / holding_folder_name
                                          : folder.parent_path() / rebuilt_folder_name;
    const Place original = place_of(target, folder);
    const Place beside = place_of(target, waiting);
    if (original == Place::Other || beside == Place::Other) return false;
    return journal.order.size() <= entries_at(target, folder, original) + entries_at(target, waiting, beside);
}

}  // namespace copy
