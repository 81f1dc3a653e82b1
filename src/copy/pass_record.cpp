/*
 * Keeps a target's record through one pass. The constructor reads the earlier record and indexes
 * its songs. The removal methods act on the plan's removals: files before the moves, emptied
 * folders after them. note_missing_folders has to run before the plan's folders are made. write
 * then merges what this pass made with the earlier record. With kept false, the constructor,
 * note_missing_folders and write do nothing.
 */
#include "copy/pass_record.h"

#include <sys/stat.h>

#include <algorithm>

#include "copy/target_paths.h"
#include "copy/work_folder.h"
#include "devices/target_rules.h"
#include "platform/inside_folder.h"

namespace copy {

namespace fs = std::filesystem;

PassRecord::PassRecord(const CopyPlan& plan, bool kept) : plan_(plan), kept_(kept) {
    if (!kept_) return;
    earlier_ = read_target_record(plan_.target);
    for (const MadeFile& file : earlier_) {
        // songs_ points into earlier_, which nothing changes after this, so the pointers stay
        // valid; songs sharing one name key keep the first.
        if (file.kind == MadeKind::Song) songs_.emplace(devices::name_key(plan_.rules, file.path), &file);
    }
}

void PassRecord::remove_what_left_the_list(CopyReport& report) const {
    // The files the plan already found changed are told before any removal starts.
    for (const MadeFile& file : plan_.removals.kept_changed) report.kept_changed.push_back(file.path);
    remove(report, false);
}

void PassRecord::remove_emptied_folders(CopyReport& report) const {
    remove(report, true);
}

void PassRecord::remove(CopyReport& report, bool folders) const {
    for (const MadeFile& file : plan_.removals.files) {
        const bool folder = file.kind == MadeKind::Folder;
        if (folder != folders) continue;
        // The check is made on the file as it is at removal, asking whether it still matches what
        // the record says a pass made; a cancelled removal is read below as a file changed since,
        // and only files are told so.
        const std::error_code error = platform::remove_inside(
            plan_.target, file.path,
            [&file](const struct ::stat& status) { return state_of(file, status) == MadeState::Ours; });
        if (!error) {
            report.removed.push_back(file.path);
        } else if (error == std::errc::operation_canceled) {
            if (!folder) report.kept_changed.push_back(file.path);
        } else if (error != std::errc::no_such_file_or_directory &&
                   !(folder && error == std::errc::directory_not_empty)) {
            report.removal_failures.push_back(file.path + ": " + error.message());
        }
    }
}

void PassRecord::note_missing_folders() {
    if (!kept_) return;
    for (const PlannedFolder& folder : plan_.folders) {
        const std::optional<std::string> relative = relative_to_target(plan_.target, folder.path);
        if (folder.refused || !relative) continue;
        // Walks up from the deepest level and stops at the first that exists: for "A/B/C" with
        // only "A" there it notes "A/B/C" and "A/B", which is why this must run before the folders
        // are made.
        for (fs::path level = *relative; !level.empty(); level = level.parent_path()) {
            if (platform::status_inside(plan_.target, level)) break;
            if (std::find(new_folders_.begin(), new_folders_.end(), level.string()) == new_folders_.end())
                new_folders_.push_back(level.string());
        }
    }
}

bool PassRecord::made_by_a_pass(const std::string& destination) const {
    const MadeFile* song = earlier_song(destination);
    return song && state_of(plan_.target, *song) == MadeState::Ours;
}

const MadeFile* PassRecord::earlier_song(const std::string& path) const {
    const std::optional<std::string> relative = relative_to_target(plan_.target, path);
    if (!relative) return nullptr;
    const auto found = songs_.find(devices::name_key(plan_.rules, *relative));
    return found == songs_.end() ? nullptr : found->second;
}

void PassRecord::take(const std::string& destination) {
    taken_.insert(destination);
}

void PassRecord::write(CopyReport& report, const std::vector<AlbumArtCopier::Made>& art) const {
    if (!kept_) return;
    std::vector<MadeFile> made;
    std::set<std::string> seen;
    const auto add = [&](MadeKind kind, const std::string& path, std::string source) {
        const std::optional<std::string> relative = relative_to_target(plan_.target, path);
        // Paths outside the target are dropped, and a path already added keeps its first kind, so
        // new folders come before songs, art and the playlist at the same place.
        if (!relative || !seen.insert(*relative).second) return;
        // A path for which made_file gives nothing is left out of the record.
        if (auto file = made_file(plan_.target, kind, *relative, std::move(source))) made.push_back(*file);
    };
    for (const std::string& folder : new_folders_) add(MadeKind::Folder, path_in(plan_.target, folder), {});
    // A moved copy's old place is ours no more, whatever may lie there now.
    std::vector<std::string> gone = report.removed;
    for (const EntryReport& entry : report.entries) {
        const bool ours = entry.outcome == EntryOutcome::Copied || entry.outcome == EntryOutcome::Replaced ||
                          entry.outcome == EntryOutcome::Moved ||
                          (entry.outcome == EntryOutcome::Exists && taken_.contains(entry.destination));
        if (ours) add(MadeKind::Song, entry.destination, entry.source);
        if (entry.outcome != EntryOutcome::Moved) continue;
        if (std::optional<std::string> from = relative_to_target(plan_.target, entry.from))
            gone.push_back(std::move(*from));
    }
    for (const AlbumArtCopier::Made& copy : art) add(MadeKind::AlbumArt, copy.copy.string(), copy.source.string());
    if (report.playlist) add(MadeKind::Playlist, *report.playlist, {});
    const TargetRecord record =
        next_record(plan_.target, earlier_, made, gone, devices::compares_without_case(plan_.rules));
    // A record that cannot be written is told with the record file's path and never thrown.
    if (const std::error_code error = write_target_record(plan_.target, record))
        report.record_error =
            (work_folder_of(plan_.target) / std::string(record_file_name)).string() + ": " + error.message();
}

}  // namespace copy
