#include "copy/copy_executor.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <system_error>

#include "copy/album_art.h"
#include "copy/target_paths.h"
#include "platform/file_copy.h"
#include "platform/safe_file_writer.h"
#include "platform/text_file.h"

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
    PassRunner(const CopyPlan& plan, CopyContext& context) : plan_(plan), context_(context) {}

    CopyReport run() {
        const bool optional_playlist = plan_.playlist && plan_.playlist->optional;
        bool with_playlist = plan_.playlist && !optional_playlist && create_playlist(*plan_.playlist);
        std::vector<bool> folder_made;
        for (const PlannedFolder& folder : plan_.folders) folder_made.push_back(make_folder(folder));
        // A playlist the pass can do without may lie in a target the folders above have just made.
        if (optional_playlist) with_playlist = create_playlist(*plan_.playlist);
        std::vector<const Placement*> placements;
        for (const PlannedEntry& entry : plan_.entries) placements.push_back(&place(entry, folder_made));
        remove_what_killed_passes_left(placements);
        if (with_playlist) write_playlist(placements);
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            if (plan_.entries[i].copy || !plan_.entries[i].refusal.empty()) copy_entry(plan_.entries[i], *placements[i]);
        }
        if (plan_.writes_error_list && !report_.error_list.empty()) write_error_list();
        flush();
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
            playlist_writer_ = std::make_unique<platform::SafeFileWriter>(playlist.path, platform::WriteMode::Replace);
            error = playlist_writer_->error();
        }
        if (!error) return true;
        const std::system_error failure(error, playlist.path.string());
        if (!playlist.optional) throw failure;
        report_.playlist_error = failure.what();
        return false;
    }

    // Temporary files that a killed pass left in the folders this pass writes into.
    void remove_what_killed_passes_left(const std::vector<const Placement*>& placements) {
        std::set<fs::path> folders;
        if (!plan_.target.empty()) folders.insert(plan_.target);
        if (plan_.playlist) folders.insert(plan_.playlist->path.parent_path());
        for (const Placement* placement : placements) folders.insert(fs::path(placement->destination).parent_path());
        for (const fs::path& folder : folders) platform::remove_stale_temporary_files(folder);
    }

    // Where the entry goes once its folder was (or was not) made.
    const Placement& place(const PlannedEntry& entry, const std::vector<bool>& folder_made) {
        if (!entry.folder || folder_made[*entry.folder]) return entry.placement;
        const PlannedFolder& folder = plan_.folders[*entry.folder];
        // A chain that failed is left to the copy, which then fails too.
        if (folder.whole_chain && !folder.refused) return entry.placement;
        report_.error_list.push_back(entry.source);
        return entry.in_target;
    }

    void write_playlist(const std::vector<const Placement*>& placements) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
            if (!plan_.entries[i].refusal.empty()) continue;
            if (const auto& line = placements[i]->line) {
                lines.push_back(*line);
            } else {
                report_.left_out_of_playlist.push_back(plan_.entries[i].source);
            }
        }
        const PlannedPlaylist& playlist = *plan_.playlist;
        playlist_writer_->write(playlists::playlist_text(playlist.format, lines, playlist.full_header));
        if (const std::error_code error = playlist_writer_->commit()) {
            const std::system_error failure(error, playlist.path.string());
            if (!playlist.optional) throw failure;
            report_.playlist_error = failure.what();
            return;
        }
        report_.playlist = playlist.path.string();
        // Offered to the recent list once it exists, so a new playlist is taken too.
        if (playlist.register_recent && context_.register_recent) context_.register_recent(playlist.path.string());
    }

    void copy_entry(const PlannedEntry& entry, const Placement& placement) {
        EntryReport& result = report_.entries.emplace_back();
        result.position = entry.position;
        result.source = entry.source;
        result.destination = placement.destination;
        if (!entry.refusal.empty()) {
            result.outcome = EntryOutcome::Refused;
            result.reason = entry.refusal;
            return;
        }
        if (report_.broken) {
            result.outcome = EntryOutcome::Cancelled;
            result.reason = "break";
            return;
        }
        if (entry.counter) context_.display.show_counter(entry.position + 1, plan_.list_size);
        const fs::path destination = placement.destination;
        warn_when_short_of_space(entry.source, destination.parent_path());

        const auto progress = [this](std::int64_t copied, std::int64_t total) {
            context_.display.show_progress(copied, total);
            return !context_.display.break_requested();
        };
        platform::CopyResult copied = platform::copy_file_exclusive(entry.source, destination, progress);
        if (context_.overwrite &&
            (copied.outcome == platform::CopyOutcome::Exists || copied.outcome == platform::CopyOutcome::Failed)) {
            copied = platform::copy_file_to_free_name(entry.source, destination, progress);
            if (copied.outcome == platform::CopyOutcome::Failed) {
                context_.dialogs.message_box("Cannot copy \"" + entry.source + "\" to \"" + destination.string() +
                                                 "\": " + copied.error.message(),
                                             "Description", seams::MessageIcon::Error, seams::MessageButtons::Ok);
                result.shown = true;
            }
        }
        switch (copied.outcome) {
            case platform::CopyOutcome::Copied:
                result.outcome = EntryOutcome::Copied;
                result.destination = copied.destination.string();
                break;
            case platform::CopyOutcome::Exists:
                result.outcome = EntryOutcome::Exists;
                result.reason = "exists";
                break;
            case platform::CopyOutcome::Cancelled:
                result.outcome = EntryOutcome::Cancelled;
                result.reason = "break";
                report_.broken = true;
                return;
            case platform::CopyOutcome::Failed:
                result.outcome = EntryOutcome::Failed;
                result.reason = copied.error.message();
                break;
        }
        if (entry.album_art) album_art_.copy_beside(entry.source, destination.parent_path());
    }

    void warn_when_short_of_space(const std::string& source, const fs::path& folder) {
        const auto size = platform::size_of_file(source);
        const auto free = platform::free_space(folder);
        if (size && free && *size > *free) context_.dialogs.show_message(not_enough_space_text);
    }

    void write_error_list() {
        try {
            platform::write_whole_file(path_in(plan_.target, "error.txt"), with_crlf(report_.error_list));
        } catch (const std::system_error& error) {
            context_.dialogs.show_error(error.what());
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
                context_.display.show_flushing();
            } while (flushed.wait_for(flush_display_interval) != std::future_status::ready);
            if (const std::error_code error = flushed.get()) {
                report_.flush_error = "Writing to the target failed: " + error.message();
                context_.dialogs.message_box(report_.flush_error, "Description", seams::MessageIcon::Error,
                                             seams::MessageButtons::Ok);
                return;
            }
        }
    }

    const CopyPlan& plan_;
    CopyContext& context_;
    CopyReport report_;
    AlbumArtCopier album_art_;
    std::unique_ptr<platform::SafeFileWriter> playlist_writer_;
};

}  // namespace

CopyReport carry_out(const CopyPlan& plan, CopyContext& context) { return PassRunner(plan, context).run(); }

}  // namespace copy
