#include "copy/relay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <unordered_set>

#include "copy/relay_error.h"
#include "copy/relay_fillers.h"
#include "copy/relay_journal.h"
#include "copy/relay_places.h"
#include "copy/relay_refusals.h"
#include "copy/relay_slots.h"
#include "copy/target_paths.h"
#include "copy/work_folder.h"
#include "platform/folder_entries.h"
#include "platform/inside_folder.h"
#include "platform/name_order.h"
#include "platform/safe_file_writer.h"
#include "platform/text_file.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// What lies at `path` itself, a link not followed. Every path a re-lay
// touches lies in a folder already found to be a real one.
std::optional<mode_t> kind_at(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_mode & S_IFMT;
}

bool is_folder(const fs::path& path) {
    return kind_at(path) == S_IFDIR;
}

std::error_code write_journal(const std::string& target, const RelayJournal& journal) {
    try {
        // Flushed, file and folder, before the first entry moves.
        platform::write_file_safely(relay_journal_of(target), journal.text(), platform::WriteMode::Durable);
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

std::error_code remove_journal(const std::string& target) {
    if (::unlink(relay_journal_of(target).c_str()) != 0 && errno != ENOENT) return last_error();
    return {};
}

// Makes the folder entries wait in, or finds the one an earlier run made:
// a folder, never a link to one.
std::error_code make_waiting_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    if (errno != EEXIST) return last_error();
    return is_folder(folder) ? std::error_code() : std::make_error_code(std::errc::not_a_directory);
}

// Moves `name` from `from` into `to`; an entry already gone is no failure.
std::error_code move(const fs::path& from, const fs::path& to, const std::string& name) {
    const std::error_code error = platform::rename_without_replacing(from / name, to / name);
    return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
}

// Going on, a re-lay stops at the first failure; undoing, it moves back
// whatever it can.
enum class OnFailure { Stop, CarryOn };

// Moves the names of `order` that `from` holds into `to` in that order, then
// whatever else `from` holds; `keep` stays. Returns the first failure.
std::error_code move_all(const fs::path& from, const fs::path& to, const std::vector<std::string>& order,
                         const std::unordered_set<std::string>& keep, OnFailure on_failure) {
    std::error_code first;
    const auto moved_on = [&](const std::string& name) {
        if (keep.contains(name)) return true;
        const std::error_code error = move(from, to, name);
        if (error && !first) first = error;
        return !error || on_failure == OnFailure::CarryOn;
    };
    for (const std::string& name : order)
        if (!moved_on(name)) return first;
    for (const std::string& name : platform::listed_entries(from))
        if (!moved_on(name)) return first;
    return first;
}

// The target's re-lay after `failure`: the fillers go first, so that the
// root has its slots again, then every entry comes back.
std::error_code undo_target_relay(const std::string& target, const RelayJournal& journal,
                                  const std::vector<std::string>& made, std::error_code failure) {
    remove_fillers(target, journal.fillers, made, journal.order);
    const fs::path holding = holding_folder_of(target);
    if (is_folder(holding) &&
        (move_all(holding, target, journal.order, {}, OnFailure::CarryOn) || ::rmdir(holding.c_str()) != 0))
        return RelayError::EntriesWaitInWorkFolder;
    remove_journal(target);
    return failure;
}

// The target's re-lay, from wherever an earlier run of it stopped: every entry
// waits in the work folder, the gaps in front of the work folder's own entry
// are filled, the entries come back in order, the fillers go.
std::error_code relay_target(const std::string& target, const RelayJournal& journal) {
    const fs::path holding = holding_folder_of(target);
    std::unordered_set<std::string> keep(journal.fillers.begin(), journal.fillers.end());
    keep.insert(std::string(work_folder_name));
    std::error_code error = make_waiting_folder(holding);
    if (!error) error = move_all(target, holding, journal.order, keep, OnFailure::Stop);
    // Each filler takes the first free run that fits: those that find no gap
    // in front of the work folder land behind it, where they do no harm.
    std::vector<std::string> made;
    if (!error) error = make_fillers(target, journal.fillers, made);
    if (!error) error = move_all(holding, target, journal.order, {}, OnFailure::Stop);
    if (error) return undo_target_relay(target, journal, made, error);
    remove_fillers(target, journal.fillers, made, journal.order);
    if (::rmdir(holding.c_str()) != 0) return last_error();
    return remove_journal(target);
}

// A folder's rebuild after `failure`: its entries go back into it (made
// again when it is gone), and the rebuilt folder goes.
std::error_code undo_rebuild(const std::string& target, const RelayJournal& journal,
                             std::error_code failure) {
    const fs::path folder = path_in(target, journal.folder);
    const fs::path rebuilt = folder.parent_path() / rebuilt_folder_name;
    if (is_folder(rebuilt)) {
        if (!is_folder(folder) && ::mkdir(folder.c_str(), 0777) != 0) return RelayError::EntriesWaitBeside;
        if (move_all(rebuilt, folder, journal.order, {}, OnFailure::CarryOn) || ::rmdir(rebuilt.c_str()) != 0)
            return RelayError::EntriesWaitBeside;
    }
    remove_journal(target);
    return failure;
}

// A folder inside the target, rebuilt beside it from wherever an earlier run stopped.
std::error_code rebuild_folder(const std::string& target, const RelayJournal& journal) {
    const fs::path folder = path_in(target, journal.folder);
    const fs::path rebuilt = folder.parent_path() / rebuilt_folder_name;
    std::error_code error;
    if (is_folder(folder)) {
        error = make_waiting_folder(rebuilt);
        if (!error) error = move_all(folder, rebuilt, journal.order, {}, OnFailure::Stop);
        if (!error && ::rmdir(folder.c_str()) != 0) error = last_error();
    }
    if (!error && is_folder(rebuilt)) error = platform::rename_without_replacing(rebuilt, folder);
    if (error) return undo_rebuild(target, journal, error);
    return remove_journal(target);
}

std::error_code carry_on(const std::string& target, const RelayJournal& journal) {
    return journal.root ? relay_target(target, journal) : rebuild_folder(target, journal);
}

// `folder` relative to the target, with or without a "/" at its end; empty
// for the target itself.
fs::path relative_folder(const std::string& target, const std::string& folder) {
    const fs::path relative =
        fs::path(folder).lexically_normal().lexically_relative(fs::path(target).lexically_normal());
    if (relative == ".") return {};
    return relative.has_filename() ? relative : relative.parent_path();
}

std::vector<std::string> entries_of(const std::string& target, const std::string& folder) {
    std::vector<std::string> names = platform::listed_entries(folder);
    if (relative_folder(target, folder).empty()) std::erase(names, std::string(work_folder_name));
    return names;
}

// The journal of a new re-lay of `folder`: its entries in order and, for
// the target, fillers none of whose names the target holds.
RelayJournal new_journal(const std::string& target, const std::string& folder,
                         const std::vector<std::string>& ours, devices::EntryOrder medium) {
    RelayJournal journal;
    journal.order = relay_order(ours, entries_of(target, folder));
    journal.folder = relative_folder(target, folder).string();
    journal.root = journal.folder.empty();
    if (!journal.root) return journal;
    std::vector<std::string> present = journal.order;
    present.emplace_back(work_folder_name);
    journal.fillers = filler_names(fillers_needed(journal.order, medium), present, LetterCase::Ignored);
    return journal;
}

// Whether the re-lay can start: a folder's is a real folder inside the
// target with no rebuilt folder beside it, and the medium has room for the
// entries the re-lay makes.
std::error_code can_start(const std::string& target, const RelayJournal& journal,
                          devices::EntryOrder medium) {
    const std::size_t slots = slots_of(journal.order, medium);
    const std::size_t journal_bytes = journal.text().size();
    // The holding folder takes every entry; the root may grow by the fillers
    // that find no gap and by the entries coming back behind them.
    if (journal.root)
        return room_for_relay(target, journal_bytes, slots,
                              slots + journal.fillers.size() * fewest_slots(medium));
    const auto status = platform::status_inside(target, journal.folder);
    if (!status || !S_ISDIR(status->st_mode)) return std::make_error_code(std::errc::not_a_directory);
    const fs::path folder = path_in(target, journal.folder);
    if (kind_at(folder.parent_path() / rebuilt_folder_name)) return RelayError::Unfinished;
    // The rebuilt folder takes every entry, and its own entry may make the parent grow.
    return room_for_relay(target, journal_bytes, slots, slots_of(rebuilt_folder_name, medium));
}

// Entries left waiting in the work folder without a journal (one set aside
// as untrustworthy) go back into the target, none replacing anything.
std::optional<std::string> put_back_waiting_entries(const std::string& target) {
    const fs::path holding = holding_folder_of(target);
    if (!is_folder(holding)) return std::nullopt;
    std::vector<std::pair<std::string, std::error_code>> kept;
    for (const std::string& name : platform::listed_entries(holding)) {
        if (const std::error_code error = move(holding, target, name)) kept.emplace_back(name, error);
    }
    if (!kept.empty()) return entries_kept_waiting_text(target, kept);
    ::rmdir(holding.c_str());
    return std::nullopt;
}

}  // namespace

std::vector<std::string> relay_order(const std::vector<std::string>& ours,
                                     const std::vector<std::string>& present) {
    const std::unordered_set<std::string> held(present.begin(), present.end());
    std::unordered_set<std::string> placed;
    std::vector<std::string> order;
    for (const std::string& name : ours)
        if (held.contains(name) && placed.insert(name).second) order.push_back(name);
    // The file system's listing is no order to keep: a FUSE exFAT driver
    // lists newest first, so what is not the pass's would flip from pass to pass.
    std::vector<std::string> others;
    for (const std::string& name : present)
        if (placed.insert(name).second) others.push_back(name);
    platform::sort_by_name(others);
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

bool holds_entries(const std::string& target, const std::string& folder) {
    return !entries_of(target, folder).empty();
}

std::error_code relay_folder(const std::string& target, const std::string& folder,
                             const std::vector<std::string>& ours, devices::EntryOrder medium) {
    if (!has_real_work_folder(target)) return work_folder_refused_error();
    // An empty holding folder is a leftover; one with entries waits for the next pass.
    ::rmdir(holding_folder_of(target).c_str());
    if (kind_at(relay_journal_of(target)) || kind_at(holding_folder_of(target)))
        return RelayError::Unfinished;
    const RelayJournal journal = new_journal(target, folder, ours, medium);
    if (const std::error_code error = can_start(target, journal, medium)) return error;
    if (const std::error_code error = write_journal(target, journal)) return error;
    return carry_on(target, journal);
}

std::optional<std::string> finish_interrupted_relay(const std::string& target) {
    const auto work = platform::status_inside(target, work_folder_name);
    if (!work) return std::nullopt;
    if (!S_ISDIR(work->st_mode)) return work_folder_refusal_text(target);
    const fs::path journal_file = relay_journal_of(target);
    if (const std::optional<mode_t> kind = kind_at(journal_file)) {
        std::optional<RelayJournal> journal;
        if (kind == S_IFREG) {
            const auto text =
                platform::read_whole_file(journal_file, platform::Links::Refuse, most_journal_bytes);
            if (text) journal = parse_relay_journal(*text);
        }
        if (!journal || !fits_target(*journal, target)) {
            const bool set_aside = ::rename(journal_file.c_str(), set_aside_journal_of(target).c_str()) == 0;
            return untrusted_journal_text(target, set_aside);
        }
        // Undone, a re-lay that failed left every entry where it was: the copy can start.
        if (const std::error_code error = carry_on(target, *journal); error && kind_at(journal_file))
            return unfinished_relay_text(target, error);
    }
    return put_back_waiting_entries(target);
}

}  // namespace copy
