#include "copy/copy_executor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <set>
#include <system_error>

#include "copy/album_art.h"
#include "copy/conversion_stage.h"
#include "copy/copy_moves.h"
#include "copy/copy_writer.h"
#include "copy/pass_playlist.h"
#include "copy/pass_record.h"
#include "copy/relay.h"
#include "copy/relay_plan.h"
#include "copy/target_gone.h"
#include "copy/target_paths.h"
#include "copy/work_folder.h"
#include "platform/file_copy.h"
#include "platform/file_system_type.h"
#include "platform/safe_file_writer.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds flush_display_interval{40};

bool make_folder(const PlannedFolder& folder) {
    if (folder.refused) return false;
    std::error_code ec;
    if (folder.whole_chain) {
        fs::create_directories(folder.path, ec);
    } else if (::mkdir(folder.path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    return fs::is_directory(folder.path, ec);
}

std::string with_crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Why a copy of a song that is not there was not made.
constexpr std::string_view missing_source_reason = "no such file";

bool source_missing(const std::string& source) {
    std::error_code ec;
    return !fs::exists(source, ec) && !ec;
}

void add_once(std::vector<std::string>& folders, const std::string& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

// The work folder the pass writes its temporary files in, where the medium
// keeps entries in the order they are made; empty: beside the copies.
fs::path temporary_folder_of(const CopyPlan& plan, bool with_work_folder) {
    const bool ordered = plan.rules.entry_order != devices::EntryOrder::Unkept;
    return ordered && with_work_folder ? work_folder_of(plan.target) : fs::path();
}

// Opens the target's work folder; false when the target cannot take one (the
// pass then copies without a record). A link or a file under its name stops
// the pass before anything is written.
bool open_work_folder_of(const CopyPlan& plan) {
    if (plan.target.empty()) return false;
    const std::error_code error = open_work_folder(plan.target);
    if (error == work_folder_refused_error()) throw std::system_error(error, work_folder_of(plan.target).string());
    return !error;
}

// The long side of the album art a device is given, when it shows only baseline JPEGs.
std::optional<int> baseline_side_of(const devices::TargetRules& rules) {
    if (!rules.copy_tags || rules.copy_tags->render.pictures != tags::PictureRule::Baseline)
        return std::nullopt;
    return rules.copy_tags->render.max_picture_side;
}

class PassRunner {
public:
    PassRunner(const CopyPlan& plan, CopyDisplay& display, std::stop_token stop, bool with_work_folder)
        : plan_(plan),
          display_(display),
          stop_(stop),
          temporary_folder_(temporary_folder_of(plan, with_work_folder)),
          album_art_(temporary_folder_, baseline_side_of(plan.rules)),
          record_(plan, with_work_folder),
          writer_(plan, display, stop, report_, temporary_folder_),
          playlist_(plan, temporary_folder_) {}

    CopyReport run() {
        if (!temporary_folder_.empty()) {
            // Known before anything is written: which folders held entries.
            held_entries_ = folders_to_relay(plan_);
            made_folders_ = folders_not_there(plan_);
            if (holds_entries(plan_.target, plan_.target)) held_entries_.push_back(plan_.target);
        }
        const bool optional_playlist = plan_.playlist && plan_.playlist->optional;
        bool with_playlist = plan_.playlist && !optional_playlist && playlist_.open(report_);
        // First, so that the copies find the room the removed files took.
        record_.remove_what_left_the_list(report_);
        record_.note_missing_folders();
        std::vector<bool> folder_made;
        for (const PlannedFolder& folder : plan_.folders) folder_made.push_back(make_folder(folder));
        // A playlist the pass can do without may lie in a target the folders above have just made.
        if (optional_playlist) with_playlist = playlist_.open(report_);
        placed_ = places(folder_made);
        conversions_.emplace(plan_, placed_);
        remove_what_killed_passes_left();
        // Before the copies, into the folders just made; what they empty goes after them.
        moved_ = move_copies(plan_.target, placed_, record_, stop_);
        record_.remove_emptied_folders(report_);
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            if (placed_[i].action != PlannedAction::LineOnly) copy_entry(plan_.entries[i], placed_[i]);
        }
        conversions_.reset();  // what a break left converting stops here
        // Nothing more can be written to a target that went away.
        if (report_.target_gone) return std::move(report_);
        if (plan_.writes_error_list && !report_.error_list.empty()) write_error_list();
        if (!temporary_folder_.empty()) relay_changed_folders();
        // Last, naming only the copies that are there.
        if (with_playlist) playlist_.write(placed_, report_);
        // Before the flush, which brings it onto the medium with the copies.
        record_.write(report_, album_art_.made());
        if (record_.kept()) close_work_folder(plan_.target);
        flush();
        if (plan_.verify && report_.flush_error.empty() && !report_.broken) verify();
        return std::move(report_);
    }

private:
    // Temporary files that a killed pass left in the folders this pass writes into.
    void remove_what_killed_passes_left() const {
        std::set<fs::path> folders;
        if (!plan_.target.empty()) folders.insert(plan_.target);
        if (plan_.playlist) folders.insert(plan_.playlist->path.parent_path());
        for (const Placement& entry : placed_) {
            if (!entry.destination.empty()) folders.insert(fs::path(entry.destination).parent_path());
        }
        for (const fs::path& folder : folders) platform::remove_stale_temporary_files(folder);
    }

    // Every entry's planned place, or where the plan puts it in the target when its folder could not be made.
    std::vector<Placement> places(const std::vector<bool>& folder_made) {
        std::vector<Placement> placed(plan_.entries.begin(), plan_.entries.end());
        std::vector<std::size_t> into_target;
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            const PlannedEntry& entry = plan_.entries[i];
            if (!entry.folder || folder_made[*entry.folder]) continue;
            const PlannedFolder& folder = plan_.folders[*entry.folder];
            // A chain that failed is left to the copy, which then fails too.
            if (folder.whole_chain && !folder.refused) continue;
            report_.error_list.push_back(entry.source);
            // A refused folder's entries lie in the target already.
            if (!folder.refused) into_target.push_back(i);
        }
        std::vector<Placement> instead = places_in_target(plan_, into_target);
        for (std::size_t k = 0; k < into_target.size(); ++k) placed[into_target[k]] = std::move(instead[k]);
        return placed;
    }

    void copy_entry(const PlannedEntry& entry, const Placement& placed) {
        EntryReport& result = report_.entries.emplace_back();
        result.entry = static_cast<std::size_t>(&entry - plan_.entries.data());
        result.position = entry.position;
        result.source = entry.source;
        result.destination = placed.destination;
        result.gain_db = entry.gain_db;
        result.unmatched_gain_db = entry.unmatched_gain_db;
        switch (placed.action) {
            case PlannedAction::Refused:
                result.outcome = EntryOutcome::Refused;
                result.reason = entry.refusal;
                return;
            case PlannedAction::Repeat:
                result.outcome = EntryOutcome::Exists;
                result.reason = "listed before";
                return;
            case PlannedAction::Differs:
                result.outcome = EntryOutcome::Differs;
                result.reason = "differs";
                return;
            case PlannedAction::OwnCopy:
                result.outcome = EntryOutcome::OwnCopy;
                result.reason = std::string(own_copy_reason);
                return;
            default:
                break;
        }
        // A move is done already, whatever came after it.
        const bool moved = placed.action == PlannedAction::Move && moved_[result.entry];
        if (!moved && report_.target_gone) {
            result.outcome = EntryOutcome::Failed;
            result.reason = std::string(target_gone_reason);
            return;
        }
        if (!moved && (report_.broken || stop_.stop_requested())) {
            writer_.broken(result);
            return;
        }
        if (entry.counter) display_.show_counter(entry.position + 1, plan_.list_size);
        const fs::path destination = placed.destination;
        if (moved) {
            result.outcome = EntryOutcome::Moved;
            result.from = placed.from;
        } else if (placed.action == PlannedAction::Move) {
            // The copy could not be moved (gone, changed, its new place taken): made anew instead.
            writer_.write_unplanned(entry.source, entry.recipe, destination, result);
            if (result.outcome == EntryOutcome::Cancelled) return;
            if (result.outcome == EntryOutcome::Exists) {
                // Taken since the plan looked: by no copy of ours, which would have been moved.
                result.outcome = EntryOutcome::Differs;
                result.reason = "differs";
            }
        } else if (placed.action == PlannedAction::AlreadyThere) {
            take_over(entry, destination, result);
            if (result.outcome == EntryOutcome::Cancelled) return;
        } else {
            if (source_missing(entry.source)) {
                result.outcome = EntryOutcome::Failed;
                result.reason = std::string(missing_source_reason);
                return;
            }
            const std::optional<ConversionStage::Outcome> conversion = wait_for_conversion(entry);
            if (conversion && conversion->stopped()) {
                writer_.broken(result);
                return;
            }
            if (conversion && !*conversion) {
                result.outcome = EntryOutcome::Failed;
                result.reason = conversion->error();
                return;
            }
            writer_.write(entry.source, entry.recipe, destination, placed.action == PlannedAction::Replace, result);
            if (result.outcome == EntryOutcome::Cancelled) return;
            if (conversion && result.outcome != EntryOutcome::Failed) {
                result.converted = true;
                result.converted_from = std::get<Converted>(entry.recipe).from;
                result.from_cache = (*conversion)->from_cache;
                result.dropped_pictures = (*conversion)->dropped_pictures;
                result.damage = (*conversion)->damage;
            }
        }
        if (entry.album_art) album_art_.copy_beside(entry.source, destination.parent_path());
    }

    // A file found at an entry's place serves as its copy. It becomes ours
    // (removed once its song leaves the list) only when a pass wrote it, or,
    // on a target whose earlier copies no record names, when it holds what
    // this pass would write, byte for byte. One that does not is another file
    // of the song's name: replaced when the rules say so, else kept and told.
    void take_over(const PlannedEntry& entry, const fs::path& destination, EntryReport& result) {
        result.outcome = EntryOutcome::Exists;
        result.reason = "exists";
        if (!record_.kept() || record_.made_by_a_pass(destination)) {
            record_.take(destination);
            return;
        }
        const auto progress = [this](std::int64_t done, std::int64_t total) {
            display_.show_progress(done, total);
            return !stop_.stop_requested();
        };
        const platform::ReadBackResult same = verify_copy(entry.source, entry.recipe, destination, progress,
                                                          platform::read_at, platform::ReadFrom::Anywhere);
        switch (same.outcome) {
            case platform::ReadBackOutcome::Same:
                record_.take(destination);
                return;
            case platform::ReadBackOutcome::Cancelled:
                writer_.broken(result);
                return;
            case platform::ReadBackOutcome::Failed:
                report_.target_gone = target_gone(plan_.target, same.error);
                return;  // it serves, as the plan found, but is not taken for ours
            case platform::ReadBackOutcome::Differs:
                break;
        }
        if (plan_.rules.replace_changed) {
            writer_.replace(entry.source, entry.recipe, destination, result);
        } else {
            result.outcome = EntryOutcome::Differs;
            result.reason = "differs";
        }
    }

    // A converted copy is made from its conversion: waits for it, "CONVERT n:total" on the display.
    std::optional<ConversionStage::Outcome> wait_for_conversion(const PlannedEntry& entry) {
        const std::size_t index = static_cast<std::size_t>(&entry - plan_.entries.data());
        const std::size_t n = conversions_->number_of(index);
        if (n == 0) return std::nullopt;
        display_.show_convert_counter(n, conversions_->count());
        display_.show_progress(static_cast<std::int64_t>(n - 1), static_cast<std::int64_t>(conversions_->count()));
        return conversions_->wait_for(index, stop_);
    }

    // Every folder that held entries before the pass and got a new, replaced
    // or moved song, or a folder made for one, is put in the list's order.
    void relay_changed_folders() {
        std::vector<std::string> changed;
        for (const EntryReport& entry : report_.entries) {
            if (entry.outcome != EntryOutcome::Copied && entry.outcome != EntryOutcome::Replaced &&
                entry.outcome != EntryOutcome::Moved)
                continue;
            const std::string parent = fs::path(entry.destination).parent_path().string();
            const std::string folder = folder_getting_entry(parent, made_folders_);
            if (std::find(held_entries_.begin(), held_entries_.end(), folder) != held_entries_.end())
                add_once(changed, folder);
            // A move renames straight into its folder, ahead of the copies that
            // come through the work folder: that folder is put in order too.
            if (entry.outcome == EntryOutcome::Moved) add_once(changed, parent);
        }
        // Deepest first: a folder rebuilt in order takes a new entry in its
        // parent, which is put in order after it.
        std::stable_sort(changed.begin(), changed.end(), [](const std::string& a, const std::string& b) {
            return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
        });
        for (const std::string& folder : changed) relay(folder);
    }

    void relay(const std::string& folder) {
        if (const std::error_code error =
                relay_folder(plan_.target, folder, relay_names(placed_, folder), plan_.rules.entry_order)) {
            report_.relay_failures.push_back(folder + ": " + error.message());
        } else {
            add_once(report_.relaid, folder);
        }
    }

    void write_error_list() {
        try {
            platform::write_file_safely(path_in(plan_.target, "error.txt"), with_crlf(report_.error_list),
                                        platform::WriteMode::Replace, temporary_folder_);
        } catch (const std::system_error& error) {
            report_.error_list_error = error.what();
        }
    }

    // The end message must mean that the data is on the medium. On a slow
    // stick that can take long, so the flush runs beside the display, which
    // keeps the window alive meanwhile.
    void flush() {
        std::vector<fs::path> folders;
        if (!plan_.target.empty()) folders.emplace_back(plan_.target);
        if (report_.playlist) folders.push_back(fs::path(*report_.playlist).parent_path());
        std::error_code ec;
        for (const fs::path& folder : folders) {
            if (!fs::is_directory(folder, ec)) continue;
            std::future<std::error_code> flushed = std::async(std::launch::async, platform::flush_file_system, folder);
            do {
                display_.show_flushing();
            } while (flushed.wait_for(flush_display_interval) != std::future_status::ready);
            if (const std::error_code error = flushed.get()) {
                report_.flush_error = "Writing to the target failed: " + error.message();
                report_.target_gone = target_gone(plan_.target, error);
                return;
            }
        }
    }

    // Every file the pass leaves for its entries is read back once; with
    // "replace changed files", one that differs is made again and read back.
    void verify() {
        std::vector<VerifyPair> pairs;
        std::set<std::string> seen;
        for (const EntryReport& entry : report_.entries) {
            const bool there = entry.outcome == EntryOutcome::Copied ||
                               entry.outcome == EntryOutcome::Replaced ||
                               entry.outcome == EntryOutcome::Moved || entry.outcome == EntryOutcome::Exists;
            if (there && seen.insert(entry.destination).second)
                pairs.push_back({entry.source, entry.destination, plan_.entries[entry.entry].recipe});
        }
        platform::drop_cached_device_pages(plan_.target);
        report_.verify = plan_.rules.replace_changed ? verify_and_remake(pairs, display_, stop_, remaking())
                                                     : verify_copies(pairs, display_, stop_);
        report_.broken = report_.broken || report_.verify.broken;
    }

    Remaking remaking() {
        const auto copy = [this](const VerifyPair& pair) {
            EntryReport result;
            writer_.replace(pair.source, pair.recipe, pair.destination, result);
            if (result.outcome != EntryOutcome::Replaced) return false;
            // The entry whose file it is (the first to name it: later ones list it again).
            const auto entry = std::find_if(report_.entries.begin(), report_.entries.end(),
                                            [&](const EntryReport& e) { return e.destination == pair.destination; });
            if (entry != report_.entries.end()) entry->outcome = EntryOutcome::Replaced;
            return true;
        };
        const auto settle = [this](const std::vector<VerifyPair>& fresh) {
            // A replacement takes the first gap of its folder: the list's order is made again.
            std::vector<std::string> folders;
            for (const VerifyPair& pair : fresh) add_once(folders, fs::path(pair.destination).parent_path().string());
            if (!temporary_folder_.empty())
                for (const std::string& folder : folders) relay(folder);
            flush();
            platform::drop_cached_device_pages(plan_.target);
        };
        return {copy, settle};
    }

    const CopyPlan& plan_;
    CopyDisplay& display_;
    const std::stop_token stop_;
    CopyReport report_;
    const fs::path temporary_folder_;
    AlbumArtCopier album_art_;
    PassRecord record_;
    CopyWriter writer_;
    PassPlaylist playlist_;
    std::vector<std::string> held_entries_;  // folders that held entries before the pass
    std::set<std::string> made_folders_;     // folders the pass makes for its copies
    std::vector<Placement> placed_;
    std::vector<bool> moved_;  // by plan entry: its copy was moved to its place
    std::optional<ConversionStage> conversions_;
};

}  // namespace

CopyReport carry_out(const CopyPlan& plan, CopyDisplay& display, std::stop_token stop) {
    const bool with_work_folder = open_work_folder_of(plan);
    return PassRunner(plan, display, std::move(stop), with_work_folder).run();
}

}  // namespace copy
