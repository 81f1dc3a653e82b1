#include "copy/pass_playlist.h"

#include <set>

#include "copy/end_report.h"
#include "copy/target_paths.h"
#include "platform/code_pages.h"

namespace copy {

PassPlaylist::PassPlaylist(const CopyPlan& plan, std::filesystem::path temporary_folder) : plan_(plan) {
    // The work folder lies on the target's file system; a playlist elsewhere is written beside itself.
    if (plan_.playlist && relative_to_target(plan_.target, plan_.playlist->path.string()))
        temporary_folder_ = std::move(temporary_folder);
}

bool PassPlaylist::open(CopyReport& report) {
    const PlannedPlaylist& playlist = *plan_.playlist;
    std::error_code ec;
    if (std::filesystem::is_directory(playlist.path, ec)) {
        fail(std::make_error_code(std::errc::is_a_directory), report);
        return false;
    }
    writer_ = std::make_unique<platform::SafeFileWriter>(playlist.path, platform::WriteMode::Replace, 0666,
                                                         temporary_folder_);
    if (!writer_->error()) return true;
    fail(writer_->error(), report);
    return false;
}

namespace {

// Which entries have their file on the target now: a playlist's own lines
// (naming the songs where they are), and the entries whose copy is there. An
// entry listed again names the copy its first listing made.
std::vector<bool> entries_there(const CopyPlan& plan, const std::vector<Placement>& placed,
                                const CopyReport& report) {
    std::vector<bool> there(plan.entries.size());
    std::set<std::string> copies;
    for (const EntryReport& entry : report.entries) {
        if (!on_target(entry.outcome) || placed[entry.entry].action == PlannedAction::Repeat) continue;
        there[entry.entry] = true;
        copies.insert(entry.destination);
    }
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const PlannedAction action = placed[i].action;
        if (action == PlannedAction::LineOnly ||
            (action == PlannedAction::Repeat && copies.contains(placed[i].destination)))
            there[i] = true;
    }
    return there;
}

}  // namespace

void PassPlaylist::write(const std::vector<Placement>& placed, CopyReport& report) {
    const std::vector<bool> there = entries_there(plan_, placed, report);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
        if (!there[i] || kept_out_of_playlist(plan_.entries[i], plan_.rules)) continue;
        if (const auto& line = placed[i].line) {
            lines.push_back(*line);
        } else {
            report.left_out_of_playlist.push_back(plan_.entries[i].source);
        }
    }
    const PlannedPlaylist& playlist = *plan_.playlist;
    std::string text = playlists::playlist_text(playlist.format, lines, playlist.full_header);
    if (playlist.format == playlists::WrittenFormat::M3u) report.playlist_form.separator = plan_.rules.playlist.separator;
    // Every line was planned to survive this.
    if (playlist.text == devices::PlaylistText::Windows1252) {
        text = platform::from_utf8(text, "CP1252");
        report.playlist_form.text = devices::PlaylistText::Windows1252;
    }
    writer_->write(text);
    // The copies are made by now: a playlist that fails is told, never thrown.
    if (const std::error_code error = writer_->commit()) {
        report.playlist_error = std::system_error(error, playlist.path.string()).what();
        return;
    }
    report.playlist = playlist.path.string();
}

void PassPlaylist::fail(std::error_code error, CopyReport& report) const {
    const std::system_error failure(error, plan_.playlist->path.string());
    if (!plan_.playlist->optional) throw failure;
    report.playlist_error = failure.what();
}

}  // namespace copy
