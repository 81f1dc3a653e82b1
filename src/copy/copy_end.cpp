#include "copy/copy_end.h"

#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace copy {

std::string end_text(const std::filesystem::path& app_dir, bool broken) {
    return texts::language_text(app_dir, broken ? texts::misc::COPY_BREAK1 : texts::misc::COPY_FINISH);
}

std::string error_list_text(std::size_t count) {
    return texts::format_text("%d file must be copy in the root folder, see error.txt",
                              {static_cast<std::int64_t>(count)});
}

std::string playlist_error_text(const std::string& error) {
    return "The playlist was not written: " + error;
}

namespace {

// The line that counts them, then up to ten of the items, one a line.
std::string counted_list(std::string_view count_pattern, const std::vector<std::string>& items) {
    constexpr std::size_t most_listed = 10;
    if (items.empty()) return {};
    std::string text = texts::format_text(count_pattern, {static_cast<std::int64_t>(items.size())});
    for (std::size_t i = 0; i < items.size() && i < most_listed; ++i) text += "\r\n" + items[i];
    if (items.size() > most_listed) text += "\r\n...";
    return text;
}

}  // namespace

std::string failures_text(const CopyReport& report) {
    std::vector<std::string> failures;
    for (const EntryReport& entry : report.entries) {
        if (entry.outcome == EntryOutcome::Failed) failures.push_back(entry.source + ": " + entry.reason);
    }
    return counted_list("%d file could not be copied:", failures);
}

std::string mismatches_text(const VerifyReport& report) {
    std::vector<std::string> destinations;
    for (const VerifyPair& pair : report.mismatched) destinations.push_back(pair.destination);
    return counted_list("%d file differs from its source: the medium may be failing:", destinations);
}

std::string unreadable_text(const VerifyReport& report) {
    std::vector<std::string> unread;
    for (const VerifyFailure& failure : report.failed)
        unread.push_back(failure.destination + ": " + failure.reason);
    return counted_list("%d file could not be read back from the target:", unread);
}

std::string differing_text(const CopyReport& report) {
    std::vector<std::string> kept;
    for (const EntryReport& entry : report.entries) {
        if (entry.outcome == EntryOutcome::Differs) kept.push_back(entry.destination);
    }
    return counted_list(
        "%d file at the target differs from its source and was kept (Options: \"Replace changed "
        "files on the target\" replaces it):",
        kept);
}

std::string left_out_text(const std::vector<std::string>& left_out, const devices::PlaylistForm& form) {
    std::string why = "%d file left out of the playlist (a line break in its name would split its line";
    if (form.text == devices::PlaylistText::Windows1252)
        why += ", or the playlist's Windows-1252 text cannot hold a character of it";
    if (form.separator != '/')
        why += ", or a \"" + std::string(1, form.separator) + "\" in it would be read as a folder";
    return counted_list(why + "):", left_out);
}

std::string relay_failures_text(const CopyReport& report) {
    return counted_list("%d folder could not be put in the list's order:",
                        report.relay_failures);
}

std::string kept_changed_text(const CopyReport& report) {
    return counted_list("%d file copied earlier left the list but was changed on the target since, and was kept:",
                        report.kept_changed);
}

std::string removal_failures_text(const CopyReport& report) {
    return counted_list("%d file that left the list could not be removed from the target:",
                        report.removal_failures);
}

std::string record_error_text(const CopyReport& report) {
    if (report.record_error.empty()) return {};
    return "The target's record of the copies made there could not be written (" + report.record_error +
           "): a later copy that removes what left the list leaves this pass's copies alone.";
}

std::vector<std::string> pictures_left_out(const CopyReport& report) {
    std::vector<std::string> sources;
    for (const EntryReport& entry : report.entries) {
        if (entry.dropped_pictures > 0) sources.push_back(entry.source);
    }
    return sources;
}

std::string pictures_left_out_text(const CopyReport& report) {
    return counted_list("%d file was copied without its picture, which could not be made a baseline JPEG:",
                        pictures_left_out(report));
}

void show_left_out_of_playlist(const std::vector<std::string>& entries, seams::Dialogs& dialogs,
                               const devices::PlaylistForm& form) {
    if (const std::string left_out = left_out_text(entries, form); !left_out.empty())
        dialogs.message_box(left_out, "Description", seams::MessageIcon::Warning, seams::MessageButtons::Ok);
}

void show_copy_end(const CopyReport& report, seams::Dialogs& dialogs, const std::filesystem::path& app_dir) {
    if (report.short_of_space) dialogs.show_message(std::string(not_enough_space_text));
    if (!report.error_list_error.empty()) dialogs.show_error(report.error_list_error);
    if (!report.flush_error.empty())
        dialogs.message_box(report.flush_error, "Description", seams::MessageIcon::Error,
                            seams::MessageButtons::Ok);
    dialogs.message_box(end_text(app_dir, report.broken), "Description", seams::MessageIcon::Information,
                        seams::MessageButtons::Ok);
    if (!report.error_list.empty()) dialogs.show_message(error_list_text(report.error_list.size()));
    if (!report.playlist_error.empty())
        dialogs.message_box(playlist_error_text(report.playlist_error), "Description",
                            seams::MessageIcon::Error, seams::MessageButtons::Ok);
    show_left_out_of_playlist(report.left_out_of_playlist, dialogs, report.playlist_form);
    for (const std::string& warning :
         {differing_text(report), pictures_left_out_text(report), kept_changed_text(report)}) {
        if (!warning.empty())
            dialogs.message_box(warning, "Description", seams::MessageIcon::Warning, seams::MessageButtons::Ok);
    }
    for (const std::string& problem :
         {failures_text(report), mismatches_text(report.verify), unreadable_text(report.verify),
          relay_failures_text(report), removal_failures_text(report), record_error_text(report)}) {
        if (!problem.empty())
            dialogs.message_box(problem, "Description", seams::MessageIcon::Error, seams::MessageButtons::Ok);
    }
}

std::optional<std::string> recent_playlist(const CopyPlan& plan, const CopyReport& report) {
    if (!plan.playlist || !plan.playlist->register_recent) return std::nullopt;
    return report.playlist;
}

}  // namespace copy
