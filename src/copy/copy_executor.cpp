#include "copy/copy_executor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <stop_token>
#include <system_error>
#include <unordered_map>

#include "audio/cache_folders.h"
#include "audio/conversion_cache.h"
#include "copy/album_art.h"
#include "copy/conversion_stage.h"
#include "copy/relay.h"
#include "copy/relay_plan.h"
#include "copy/removal_plan.h"
#include "copy/target_paths.h"
#include "copy/work_folder.h"
#include "platform/code_pages.h"
#include "platform/file_copy.h"
#include "platform/file_system_type.h"
#include "platform/inside_folder.h"
#include "platform/safe_file_writer.h"
#include "platform/text_file.h"
#include "platform/user_files.h"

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

class PassRunner {
public:
    PassRunner(const CopyPlan& plan, CopyDisplay& display) : plan_(plan), display_(display) {}

    CopyReport run() {
        const bool ordered = plan_.rules.entry_order != devices::EntryOrder::Unkept;
        const std::error_code work = plan_.target.empty() ? std::error_code() : open_work_folder(plan_.target);
        // A link or a file under the work folder's name: nothing at all is written to that target.
        if (work == work_folder_refused_error()) throw std::system_error(work, work_folder_of(plan_.target).string());
        // Without its work folder (a target that cannot take one) the pass still copies, with no record.
        const bool with_work_folder = !plan_.target.empty() && !work;
        keeps_record_ = with_work_folder;
        if (ordered && with_work_folder) {
            temporary_folder_ = work_folder_of(plan_.target);
            album_art_ = AlbumArtCopier(temporary_folder_);
            // Known before anything is written: which folders held entries.
            held_entries_ = folders_to_relay(plan_);
            if (holds_entries(plan_.target, plan_.target)) held_entries_.push_back(plan_.target);
        }
        const bool optional_playlist = plan_.playlist && plan_.playlist->optional;
        bool with_playlist = plan_.playlist && !optional_playlist && create_playlist(*plan_.playlist);
        if (with_work_folder) read_earlier_record();
        // First, so that the copies find the room the removed files took.
        remove_what_left_the_list();
        const std::vector<std::string> new_folders = missing_folders();
        std::vector<bool> folder_made;
        for (const PlannedFolder& folder : plan_.folders) folder_made.push_back(make_folder(folder));
        // A playlist the pass can do without may lie in a target the folders above have just made.
        if (optional_playlist) with_playlist = create_playlist(*plan_.playlist);
        placed_ = places(folder_made);
        const std::vector<Place>& placed = placed_;
        conversions_.emplace(plan_, placed);
        remove_what_killed_passes_left(placed);
        if (with_playlist) write_playlist(placed);
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            if (placed[i].action != PlannedAction::LineOnly) copy_entry(plan_.entries[i], placed[i]);
        }
        conversions_.reset();  // what a break left converting stops here
        if (plan_.writes_error_list && !report_.error_list.empty()) write_error_list();
        if (!temporary_folder_.empty()) relay_changed_folders();
        flush();
        if (plan_.verify && report_.flush_error.empty() && !report_.broken) verify();
        if (with_work_folder) {
            record_what_was_made(new_folders);
            close_work_folder(plan_.target);
        }
        return std::move(report_);
    }

private:
    // Opens the playlist's temporary file, so that a playlist that cannot be
    // made is known before anything is copied; it takes its name, complete,
    // once its lines are written.
    bool create_playlist(const PlannedPlaylist& playlist) {
        std::error_code ec;
        std::error_code error;
        if (std::filesystem::is_directory(playlist.path, ec)) {
            error = std::make_error_code(std::errc::is_a_directory);
        } else {
            playlist_writer_ = std::make_unique<platform::SafeFileWriter>(
                playlist.path, platform::WriteMode::Replace, 0666, temporary_folder_for(playlist.path));
            error = playlist_writer_->error();
        }
        if (!error) return true;
        const std::system_error failure(error, playlist.path.string());
        if (!playlist.optional) throw failure;
        report_.playlist_error = failure.what();
        return false;
    }

    void remove_what_left_the_list() {
        for (const MadeFile& file : plan_.removals.kept_changed) report_.kept_changed.push_back(file.path);
        for (const MadeFile& file : plan_.removals.files) {
            // Looked at again as it goes: the person may have changed it since the plan was made.
            const std::error_code error = platform::remove_inside(
                plan_.target, file.path,
                [&file](const struct ::stat& status) { return state_of(file, status) == MadeState::Ours; });
            const bool folder = file.kind == MadeKind::Folder;
            if (!error) {
                report_.removed.push_back(file.path);
            } else if (error == std::errc::operation_canceled) {
                if (!folder) report_.kept_changed.push_back(file.path);
            } else if (error != std::errc::no_such_file_or_directory &&
                       !(folder && error == std::errc::directory_not_empty)) {
                report_.removal_failures.push_back(file.path + ": " + error.message());
            }
        }
    }

    // The folders inside the target (relative to it) that making the plan's folders will make.
    std::vector<std::string> missing_folders() const {
        std::vector<std::string> missing;
        for (const PlannedFolder& folder : plan_.folders) {
            const std::optional<std::string> relative = relative_to_target(plan_.target, folder.path);
            if (folder.refused || !relative) continue;
            for (fs::path level = *relative; !level.empty(); level = level.parent_path()) {
                if (platform::status_inside(plan_.target, level)) break;
                if (std::find(missing.begin(), missing.end(), level.string()) == missing.end())
                    missing.push_back(level.string());
            }
        }
        return missing;
    }

    // What this pass made goes into the target's record, with what earlier passes made that is still there.
    void record_what_was_made(const std::vector<std::string>& new_folders) {
        std::vector<MadeFile> made;
        std::set<std::string> seen;
        const auto add = [&](MadeKind kind, const std::string& path, std::string source) {
            const std::optional<std::string> relative = relative_to_target(plan_.target, path);
            if (!relative || !seen.insert(*relative).second) return;
            if (auto file = made_file(plan_.target, kind, *relative, std::move(source)))
                made.push_back(*file);
        };
        for (const std::string& folder : new_folders)
            add(MadeKind::Folder, path_in(plan_.target, folder), {});
        for (const EntryReport& entry : report_.entries) {
            const bool ours = entry.outcome == EntryOutcome::Copied ||
                              entry.outcome == EntryOutcome::Replaced ||
                              (entry.outcome == EntryOutcome::Exists && taken_over_.contains(entry.destination));
            if (ours) add(MadeKind::Song, entry.destination, entry.source);
        }
        for (const AlbumArtCopier::Made& art : album_art_.made())
            add(MadeKind::AlbumArt, art.copy.string(), art.source.string());
        if (report_.playlist) add(MadeKind::Playlist, *report_.playlist, {});
        const TargetRecord record = next_record(plan_.target, earlier_, made, report_.removed,
                                                devices::compares_without_case(plan_.rules));
        if (const std::error_code error = write_target_record(plan_.target, record))
            report_.record_error = (work_folder_of(plan_.target) / std::string(record_file_name)).string() + ": " +
                                   error.message();
    }

    void read_earlier_record() {
        earlier_ = read_target_record(plan_.target);
        for (const MadeFile& file : earlier_) {
            if (file.kind == MadeKind::Song) recorded_.emplace(devices::name_key(plan_.rules, file.path), &file);
        }
    }

    // Whether the file a pass wrote at `destination` is unchanged since, as the record says.
    bool recorded_as_ours(const std::string& destination) const {
        const std::optional<std::string> relative = relative_to_target(plan_.target, destination);
        if (!relative) return false;
        const auto found = recorded_.find(devices::name_key(plan_.rules, *relative));
        return found != recorded_.end() && state_of(plan_.target, *found->second) == MadeState::Ours;
    }

    // A file found at an entry's place serves as its copy. It becomes ours
    // (removed once its song leaves the list) only when a pass wrote it, or,
    // on a target whose earlier copies no record names, when it holds what
    // this pass would write, byte for byte. One that does not is another file
    // of the song's name: replaced when the rules say so, else kept and told.
    void take_over(const PlannedEntry& entry, const fs::path& destination, EntryReport& result) {
        result.outcome = EntryOutcome::Exists;
        result.reason = "exists";
        if (!keeps_record_ || recorded_as_ours(destination)) {
            taken_over_.insert(destination.string());
            return;
        }
        const auto progress = [this](std::int64_t done, std::int64_t total) {
            display_.show_progress(done, total);
            return !display_.break_requested();
        };
        const platform::ReadBackResult same = verify_copy(entry.source, entry.recipe, destination, progress,
                                                          platform::read_at, platform::ReadFrom::Anywhere);
        switch (same.outcome) {
            case platform::ReadBackOutcome::Same:
                taken_over_.insert(destination.string());
                return;
            case platform::ReadBackOutcome::Cancelled:
                broken(result);
                return;
            case platform::ReadBackOutcome::Failed:
                return;  // it serves, as the plan found, but is not taken for ours
            case platform::ReadBackOutcome::Differs:
                break;
        }
        if (plan_.rules.replace_changed) {
            replace_copy(entry.source, entry.recipe, destination, result);
        } else {
            result.outcome = EntryOutcome::Differs;
            result.reason = "differs";
        }
    }

    // Temporary files that a killed pass left in the folders this pass writes into.
    void remove_what_killed_passes_left(const std::vector<Place>& placed) {
        std::set<fs::path> folders;
        if (!plan_.target.empty()) folders.insert(plan_.target);
        if (plan_.playlist) folders.insert(plan_.playlist->path.parent_path());
        for (const Place& entry : placed) {
            if (!entry.destination.empty()) folders.insert(fs::path(entry.destination).parent_path());
        }
        for (const fs::path& folder : folders) platform::remove_stale_temporary_files(folder);
    }

    // Every entry's planned place, or where the plan puts it in the target when its folder could not be made.
    std::vector<Place> places(const std::vector<bool>& folder_made) {
        std::vector<Place> placed;
        placed.reserve(plan_.entries.size());
        std::vector<std::size_t> into_target;
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            const PlannedEntry& entry = plan_.entries[i];
            placed.push_back({entry.action, entry.destination, entry.line});
            if (!entry.folder || folder_made[*entry.folder]) continue;
            const PlannedFolder& folder = plan_.folders[*entry.folder];
            // A chain that failed is left to the copy, which then fails too.
            if (folder.whole_chain && !folder.refused) continue;
            report_.error_list.push_back(entry.source);
            // A refused folder's entries lie in the target already.
            if (!folder.refused) into_target.push_back(i);
        }
        std::vector<Place> instead = places_in_target(plan_, into_target);
        for (std::size_t k = 0; k < into_target.size(); ++k) placed[into_target[k]] = std::move(instead[k]);
        return placed;
    }

    void write_playlist(const std::vector<Place>& placed) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            if (placed[i].action == PlannedAction::Refused) continue;
            if (const auto& line = placed[i].line) {
                lines.push_back(*line);
            } else {
                report_.left_out_of_playlist.push_back(plan_.entries[i].source);
            }
        }
        const PlannedPlaylist& playlist = *plan_.playlist;
        std::string text = playlists::playlist_text(playlist.format, lines, playlist.full_header);
        if (playlist.format == playlists::WrittenFormat::M3u)
            report_.playlist_form.separator = plan_.rules.playlist.separator;
        // Every line was planned to survive this.
        if (playlist.text == devices::PlaylistText::Windows1252) {
            text = platform::from_utf8(text, "CP1252");
            report_.playlist_form.text = devices::PlaylistText::Windows1252;
        }
        playlist_writer_->write(text);
        if (const std::error_code error = playlist_writer_->commit()) {
            const std::system_error failure(error, playlist.path.string());
            if (!playlist.optional) throw failure;
            report_.playlist_error = failure.what();
            return;
        }
        report_.playlist = playlist.path.string();
    }

    void copy_entry(const PlannedEntry& entry, const Place& placed) {
        EntryReport& result = report_.entries.emplace_back();
        result.entry = static_cast<std::size_t>(&entry - plan_.entries.data());
        result.position = entry.position;
        result.source = entry.source;
        result.destination = placed.destination;
        result.gain_db = entry.gain_db;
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
        if (report_.broken) {
            broken(result);
            return;
        }
        if (entry.counter) display_.show_counter(entry.position + 1, plan_.list_size);
        const fs::path destination = placed.destination;
        if (placed.action == PlannedAction::AlreadyThere) {
            take_over(entry, destination, result);
            if (result.outcome == EntryOutcome::Cancelled) return;
        } else {
            const std::optional<ConversionStage::Outcome> conversion = wait_for_conversion(entry);
            if (conversion && conversion->stopped()) {
                broken(result);
                return;
            }
            if (conversion && !*conversion) {
                result.outcome = EntryOutcome::Failed;
                result.reason = conversion->error();
                return;
            }
            copy_file(entry.source, entry.recipe, destination, placed.action == PlannedAction::Replace,
                      result);
            if (result.outcome == EntryOutcome::Cancelled) return;
            if (conversion && result.outcome != EntryOutcome::Failed) {
                result.converted = true;
                result.converted_from = std::get<Converted>(entry.recipe).from;
                result.from_cache = (*conversion)->from_cache;
                result.dropped_pictures = (*conversion)->dropped_pictures;
            }
        }
        if (entry.album_art) album_art_.copy_beside(entry.source, destination.parent_path());
    }

    // A converted copy is made from its conversion: waits for it, "CONVERT n:total" on the display.
    std::optional<ConversionStage::Outcome> wait_for_conversion(const PlannedEntry& entry) {
        const std::size_t index = static_cast<std::size_t>(&entry - plan_.entries.data());
        const std::size_t n = conversions_->number_of(index);
        if (n == 0) return std::nullopt;
        display_.show_convert_counter(n, conversions_->count());
        display_.show_progress(static_cast<std::int64_t>(n - 1),
                               static_cast<std::int64_t>(conversions_->count()));
        return conversions_->wait_for(index, [this] { return !display_.break_requested(); });
    }

    void copy_file(const std::string& source, const Recipe& recipe, const fs::path& destination,
                   bool replacing, EntryReport& result) {
        std::error_code error;
        const std::optional<MadeCopy> made = made_copy(source, recipe, error);
        if (!made) {
            result.outcome = EntryOutcome::Failed;
            result.reason = error.message();
            return;
        }
        if (!fits(copy_size(made->bytes), destination.parent_path())) {
            if (plan_.copy_what_fits) {
                result.outcome = EntryOutcome::Failed;
                result.reason = "does not fit on the target";
                return;
            }
            report_.short_of_space = true;  // told once: every later file meets the same full target
        }
        const auto progress = [this](std::int64_t copied, std::int64_t total) {
            display_.show_progress(copied, total);
            return !display_.break_requested();
        };
        // The plan gave this name to this copy alone; a file that appeared
        // there meanwhile still stays.
        const platform::CopyResult copied = platform::copy_file(
            made->bytes, destination, replacing ? platform::WriteMode::Replace : platform::WriteMode::New,
            progress, temporary_folder_);
        switch (copied.outcome) {
            case platform::CopyOutcome::Copied:
                result.outcome = replacing ? EntryOutcome::Replaced : EntryOutcome::Copied;
                result.dropped_pictures = made->dropped_pictures;
                break;
            case platform::CopyOutcome::Exists:
                result.outcome = EntryOutcome::Exists;
                result.reason = "exists";
                break;
            case platform::CopyOutcome::Cancelled:
                broken(result);
                break;
            case platform::CopyOutcome::Failed:
                result.outcome = EntryOutcome::Failed;
                result.reason = copied.error.message();
                break;
        }
    }

    // The user broke the pass at this entry.
    void broken(EntryReport& result) {
        result.outcome = EntryOutcome::Cancelled;
        result.reason = "break";
        report_.broken = true;
    }

    // A fresh copy over the file at `destination`, which stays until the new
    // one is whole. A converted song not converted by this pass (its copy was
    // there) is converted now when the cache holds no whole conversion of it.
    void replace_copy(const std::string& source, const Recipe& recipe, const fs::path& destination,
                      EntryReport& result) {
        if (const auto* converted = std::get_if<Converted>(&recipe)) {
            // Converted beside, while this thread looks for a break at the display's pace.
            std::stop_source stop;
            auto got = std::async(std::launch::async, [&] {
                return audio::ConversionCache(audio::cache_folders_in(platform::user_cache_dir()).conversions)
                    .get(source, converted->conversion, converted->gain_db, stop.get_token());
            });
            while (got.wait_for(flush_display_interval) != std::future_status::ready) {
                if (display_.break_requested()) stop.request_stop();
            }
            const audio::Result<audio::ConversionCache::Entry> entry = got.get();
            if (entry.stopped()) {
                broken(result);
                return;
            }
            if (!entry) {
                result.outcome = EntryOutcome::Failed;
                result.reason = entry.error();
                return;
            }
        }
        copy_file(source, recipe, destination, true, result);
    }

    // The size of the copy `bytes` make; unknown when its file cannot be asked.
    static std::optional<std::int64_t> copy_size(const platform::CopySource& bytes) {
        const std::optional<std::int64_t> file_size = platform::size_of_file(bytes.file);
        if (!file_size) return std::nullopt;
        return bytes.size(*file_size);
    }

    // `size`: the copy's; unknown sizes pass, as does a target whose space cannot be asked.
    static bool fits(std::optional<std::int64_t> size, const fs::path& folder) {
        const auto free = platform::free_space(folder);
        return !size || !free || *size <= *free;
    }

    // The work folder for a file inside the target; beside a file elsewhere
    // (a playlist may lie on another file system).
    fs::path temporary_folder_for(const fs::path& file) const {
        if (temporary_folder_.empty() || !relative_to_target(plan_.target, file.string())) return {};
        return temporary_folder_;
    }

    // Every folder that held entries before the pass and got a new or
    // replaced song is put in the list's order: the pass's songs first.
    void relay_changed_folders() {
        std::vector<std::string> changed;
        for (const EntryReport& entry : report_.entries) {
            if (entry.outcome != EntryOutcome::Copied && entry.outcome != EntryOutcome::Replaced) continue;
            const std::string folder = fs::path(entry.destination).parent_path().string();
            if (std::find(held_entries_.begin(), held_entries_.end(), folder) != held_entries_.end())
                add_once(changed, folder);
        }
        for (const std::string& folder : changed) relay(folder);
    }

    void relay(const std::string& folder) {
        std::vector<std::string> ours;
        for (const Place& place : placed_) {
            if (leaves_a_file(place.action) && fs::path(place.destination).parent_path() == folder)
                ours.push_back(fs::path(place.destination).filename().string());
        }
        if (const std::error_code error = relay_folder(plan_.target, folder, ours, plan_.rules.entry_order)) {
            report_.relay_failures.push_back(folder + ": " + error.message());
        } else {
            add_once(report_.relaid, folder);
        }
    }

    static void add_once(std::vector<std::string>& folders, const std::string& folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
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
            std::future<std::error_code> flushed =
                std::async(std::launch::async, platform::flush_file_system, folder);
            do {
                display_.show_flushing();
            } while (flushed.wait_for(flush_display_interval) != std::future_status::ready);
            if (const std::error_code error = flushed.get()) {
                report_.flush_error = "Writing to the target failed: " + error.message();
                return;
            }
        }
    }

    // Every file the pass leaves for its entries, once each.
    void verify() {
        std::vector<VerifyPair> pairs;
        std::set<std::string> seen;
        for (const EntryReport& entry : report_.entries) {
            const bool there = entry.outcome == EntryOutcome::Copied ||
                               entry.outcome == EntryOutcome::Replaced ||
                               entry.outcome == EntryOutcome::Exists;
            if (there && seen.insert(entry.destination).second)
                pairs.push_back({entry.source, entry.destination, plan_.entries[entry.entry].recipe});
        }
        platform::drop_cached_device_pages(plan_.target);
        report_.verify = verify_copies(pairs, display_);
        report_.broken = report_.verify.broken;
        if (plan_.rules.replace_changed && !report_.broken && !report_.verify.mismatched.empty())
            replace_mismatched();
    }

    // A copy that failed verification is replaced by a fresh one (the bad one
    // stays until the new one is complete), which is read back in turn.
    void replace_mismatched() {
        std::vector<VerifyPair> fresh;
        std::vector<std::string> replaced_in;
        std::vector<VerifyPair> still = std::move(report_.verify.mismatched);
        report_.verify.mismatched.clear();
        for (const VerifyPair& pair : still) {
            EntryReport result;
            replace_copy(pair.source, pair.recipe, pair.destination, result);
            if (result.outcome == EntryOutcome::Cancelled) break;
            if (result.outcome != EntryOutcome::Replaced) {
                report_.verify.mismatched.push_back(pair);
                continue;
            }
            fresh.push_back(pair);
            // A replacement takes the first gap of its folder: the list's order is made again.
            if (!temporary_folder_.empty())
                add_once(replaced_in, fs::path(pair.destination).parent_path().string());
            // The entry whose file it is (the first to name it: later ones list it again).
            const auto entry =
                std::find_if(report_.entries.begin(), report_.entries.end(),
                             [&](const EntryReport& e) { return e.destination == pair.destination; });
            if (entry != report_.entries.end()) entry->outcome = EntryOutcome::Replaced;
        }
        for (const std::string& folder : replaced_in) relay(folder);
        flush();
        platform::drop_cached_device_pages(plan_.target);
        const VerifyReport again = verify_copies(fresh, display_);
        report_.verify.verified += again.verified;
        report_.verify.mismatched.insert(report_.verify.mismatched.end(), again.mismatched.begin(),
                                         again.mismatched.end());
        report_.verify.failed.insert(report_.verify.failed.end(), again.failed.begin(), again.failed.end());
        report_.broken = report_.broken || again.broken;
    }

    const CopyPlan& plan_;
    CopyDisplay& display_;
    CopyReport report_;
    AlbumArtCopier album_art_;
    // The work folder the pass writes its temporary files in; empty: beside them.
    fs::path temporary_folder_;
    std::vector<std::string> held_entries_;  // folders that held entries before the pass
    std::vector<Place> placed_;
    std::unique_ptr<platform::SafeFileWriter> playlist_writer_;
    bool keeps_record_ = false;  // the target has a work folder, which holds the record
    TargetRecord earlier_;       // what passes made here before
    std::unordered_map<std::string, const MadeFile*> recorded_;  // its songs, by the target's name key
    std::set<std::string> taken_over_;  // files found at their places that are ours
    std::optional<ConversionStage> conversions_;
};

}  // namespace

CopyReport carry_out(const CopyPlan& plan, CopyDisplay& display) {
    return PassRunner(plan, display).run();
}

}  // namespace copy
