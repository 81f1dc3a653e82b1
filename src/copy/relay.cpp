#include "copy/relay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "copy/target_paths.h"
#include "copy/work_folder.h"
#include "devices/device_names.h"
#include "platform/folder_entries.h"
#include "platform/safe_file_writer.h"
#include "platform/text_file.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view journal_name = "relay.journal";
constexpr std::string_view journal_mark = "trackferry relay 1";
// Where a folder inside the target is rebuilt, beside it.
constexpr std::string_view rebuilt_name = ".trackferry-relay";
// Where the target's own entries wait, inside the work folder.
constexpr std::string_view holding_name = "relay";

std::error_code last_error() { return {errno, std::generic_category()}; }

// What a re-lay is about to do, written before it moves anything. Fields are
// separated by zero bytes, which no name holds.
struct Journal {
    bool root = false;
    std::string folder;        // relative to the target; empty for the target itself
    std::size_t fillers = 0;   // gap fillers the target's re-lay makes
    std::vector<std::string> order;

    std::string text() const {
        std::string text(journal_mark);
        for (const std::string& field :
             std::initializer_list<std::string>{root ? "root" : "rebuild", folder, std::to_string(fillers)})
            text += '\0' + field;
        for (const std::string& name : order) text += '\0' + name;
        return text;
    }

    static std::optional<Journal> read(std::string_view text) {
        std::vector<std::string> fields;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\0', start), text.size());
            fields.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (fields.size() < 4 || fields[0] != journal_mark || (fields[1] != "root" && fields[1] != "rebuild"))
            return std::nullopt;
        Journal journal;
        journal.root = fields[1] == "root";
        journal.folder = fields[2];
        journal.fillers = std::strtoull(fields[3].c_str(), nullptr, 10);
        journal.order.assign(fields.begin() + 4, fields.end());
        return journal;
    }
};

fs::path journal_path(const std::string& target) {
    return work_folder_of(target) / journal_name;
}

std::error_code write_journal(const std::string& target, const Journal& journal) {
    try {
        platform::write_file_safely(journal_path(target), journal.text(), platform::WriteMode::Replace);
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

std::error_code remove_journal(const std::string& target) {
    if (::unlink(journal_path(target).c_str()) != 0 && errno != ENOENT) return last_error();
    return {};
}

// Moves `name` from `from` into `to`; an entry already gone is no failure.
std::error_code move(const fs::path& from, const fs::path& to, const std::string& name) {
    const std::error_code error = platform::rename_without_replacing(from / name, to / name);
    return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
}

// Moves the names of `order` that `from` holds into `to` in that order, then
// whatever else `from` holds; `keep` stays.
std::error_code move_all(const fs::path& from, const fs::path& to, const std::vector<std::string>& order,
                         const std::unordered_set<std::string>& keep = {}) {
    for (const std::string& name : order) {
        if (keep.contains(name)) continue;
        if (const std::error_code error = move(from, to, name)) return error;
    }
    for (const std::string& name : platform::listed_entries(from)) {
        if (keep.contains(name)) continue;
        if (const std::error_code error = move(from, to, name)) return error;
    }
    return {};
}

// Directory slots a name takes on the medium, and the fewest any name takes:
// exFAT writes two entries and one for each 15 characters; FAT a short entry
// and one long-name entry for each 13 characters (none for a plain
// upper-case 8.3 name, such as the fillers').
std::size_t slots_of(std::string_view name, devices::EntryOrder medium) {
    const std::size_t units = devices::utf16_length(name);
    if (medium == devices::EntryOrder::Fat) return 1 + (units + 12) / 13;
    return 2 + (units + 14) / 15;
}
std::size_t fewest_slots(devices::EntryOrder medium) {
    return medium == devices::EntryOrder::Fat ? 1 : 3;
}

// The names of the target's gap fillers: plain 8.3 names, which take the
// fewest slots, none of them a name the re-lay moves back.
std::vector<std::string> filler_names(const Journal& journal) {
    const std::unordered_set<std::string> taken(journal.order.begin(), journal.order.end());
    std::vector<std::string> names;
    for (std::size_t n = 1; names.size() < journal.fillers; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "TF%06zu.TMP", n);
        if (!taken.contains(name)) names.emplace_back(name);
    }
    return names;
}

// The target's re-lay, from wherever an earlier run of it stopped: every entry
// waits in the work folder, the gaps in front of the work folder's own entry
// are filled, the entries come back in order, the fillers go.
std::error_code relay_target(const std::string& target, const Journal& journal) {
    const fs::path work = work_folder_of(target);
    const fs::path holding = work / holding_name;
    if (::mkdir(holding.c_str(), 0777) != 0 && errno != EEXIST) return last_error();
    const std::vector<std::string> fillers = filler_names(journal);
    std::unordered_set<std::string> keep(fillers.begin(), fillers.end());
    keep.insert(std::string(work_folder_name));
    if (const std::error_code error = move_all(target, holding, journal.order, keep)) return error;
    // Each filler takes the first free run that fits: those that find no gap
    // in front of the work folder land behind it, where they do no harm.
    for (const std::string& filler : fillers) {
        const int fd = ::open(path_in(target, filler).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return last_error();
        if (fd >= 0) ::close(fd);
    }
    if (const std::error_code error = move_all(holding, target, journal.order)) return error;
    for (const std::string& filler : fillers) ::unlink(path_in(target, filler).c_str());
    if (::rmdir(holding.c_str()) != 0) return last_error();
    return remove_journal(target);
}

// A folder inside the target, rebuilt beside it from wherever an earlier run stopped.
std::error_code rebuild_folder(const std::string& target, const Journal& journal) {
    const fs::path folder = path_in(target, journal.folder);
    const fs::path rebuilt = folder.parent_path() / rebuilt_name;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        if (::mkdir(rebuilt.c_str(), 0777) != 0 && errno != EEXIST) return last_error();
        if (const std::error_code error = move_all(folder, rebuilt, journal.order)) return error;
        if (::rmdir(folder.c_str()) != 0) return last_error();
    }
    if (fs::is_directory(rebuilt, ec)) {
        if (const std::error_code error = platform::rename_without_replacing(rebuilt, folder)) return error;
    }
    return remove_journal(target);
}

std::error_code carry_on(const std::string& target, const Journal& journal) {
    return journal.root ? relay_target(target, journal) : rebuild_folder(target, journal);
}

std::vector<std::string> entries_of(const std::string& target, const std::string& folder) {
    std::vector<std::string> names = platform::listed_entries(folder);
    if (fs::path(folder).lexically_normal() == fs::path(target).lexically_normal())
        std::erase(names, std::string(work_folder_name));
    return names;
}

}  // namespace

std::vector<std::string> relay_order(const std::vector<std::string>& ours, const std::vector<std::string>& present) {
    const std::unordered_set<std::string> held(present.begin(), present.end());
    std::unordered_set<std::string> placed;
    std::vector<std::string> order;
    for (const std::string& name : ours)
        if (held.contains(name) && placed.insert(name).second) order.push_back(name);
    for (const std::string& name : present)
        if (placed.insert(name).second) order.push_back(name);
    return order;
}

bool holds_entries(const std::string& target, const std::string& folder) {
    return !entries_of(target, folder).empty();
}

std::error_code relay_folder(const std::string& target, const std::string& folder,
                             const std::vector<std::string>& ours, devices::EntryOrder medium) {
    Journal journal;
    journal.order = relay_order(ours, entries_of(target, folder));
    const fs::path relative = fs::path(folder).lexically_normal().lexically_relative(fs::path(target).lexically_normal());
    journal.root = relative.empty() || relative == ".";
    if (journal.root) {
        std::size_t slots = 0;
        for (const std::string& name : journal.order) slots += slots_of(name, medium);
        const std::size_t fewest = fewest_slots(medium);
        journal.fillers = (slots + fewest - 1) / fewest;
    } else {
        journal.folder = relative.string();
    }
    if (const std::error_code error = write_journal(target, journal)) return error;
    return carry_on(target, journal);
}

std::error_code finish_interrupted_relay(const std::string& target) {
    const auto text = platform::read_whole_file(journal_path(target));
    if (!text) return {};
    const std::optional<Journal> journal = Journal::read(*text);
    // A journal no pass of ours could have written leaves everything as it is.
    if (!journal) return std::make_error_code(std::errc::bad_message);
    return carry_on(target, *journal);
}

std::string interrupted_relay_text(std::error_code error) {
    return "An earlier copy left the target's folders half in order, and they cannot be finished: " +
           error.message();
}

}  // namespace copy
