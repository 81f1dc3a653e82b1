/*
 * Builds the texts of a copy pass's end box from its CopyReport and VerifyReport, and shows them
 * through seams::Dialogs. Each list goes through counted_list, which gives an empty string for an
 * empty list, so end_box_text can take every part and skip the empty ones. Counts are filled into
 * %d patterns by texts::format_text. Seconds and gains are printed with a dot, which is then
 * replaced by the caller's decimal separator. Lines are joined with CRLF.
 */
#include "copy/copy_end.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "copy/end_report.h"
#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace copy {

std::string end_text(const std::filesystem::path& app_dir, bool broken) {
    // Read from the language catalogue under app_dir on each call.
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

// The line that counts them, then up to ten of the items, one a line, and how many more there are.
std::string counted_list(std::string_view count_pattern, const std::vector<std::string>& items) {
    // Example: 13 items give the count line, ten item lines and "and 3 more".
    constexpr std::size_t most_listed = 10;
    // The empty string is what every caller takes as nothing to report.
    if (items.empty()) return {};
    std::string text = texts::format_text(count_pattern, {static_cast<std::int64_t>(items.size())});
    for (std::size_t i = 0; i < items.size() && i < most_listed; ++i) text += "\r\n" + items[i];
    if (items.size() > most_listed) text += "\r\nand " + std::to_string(items.size() - most_listed) + " more";
    return text;
}

// The sources of the entries that ended as `outcome`, each with ": " and its reason when `with_reason`.
std::vector<std::string> sources(const CopyReport& report, EntryOutcome outcome, bool with_reason) {
    std::vector<std::string> items;
    for (const EntryReport& entry : report.entries) {
        if (entry.outcome == outcome)
            items.push_back(entry.source + (with_reason ? ": " + entry.reason : ""));
    }
    return items;
}

// %.1f keeps one decimal and its dot is replaced. Example: 11.4 with separator "," gives "11,4".
std::string seconds_text(double seconds, std::string_view decimal_separator) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f", seconds);
    std::string text = digits;
    return text.replace(text.find('.'), 1, decimal_separator);
}

}  // namespace

std::string failures_text(const CopyReport& report) {
    return counted_list("%d file could not be copied:", sources(report, EntryOutcome::Failed, true));
}

// Example: reason "bad frame", 11.4 and 25.0 seconds give "bad frame (11.4 of 25.0 seconds
// decoded)".
std::string damage_text(const Damage& damage, std::string_view decimal_separator) {
    return damage.reason + " (" + seconds_text(damage.decoded_seconds, decimal_separator) + " of " +
           seconds_text(damage.length_seconds, decimal_separator) + " seconds decoded)";
}

std::string damaged_text(const CopyReport& report, std::string_view decimal_separator) {
    std::vector<std::string> damaged;
    // Entries are picked by their damage record alone, whatever their outcome.
    for (const EntryReport& entry : report.entries) {
        if (entry.damage)
            damaged.push_back(entry.source + ": " + damage_text(*entry.damage, decimal_separator));
    }
    return counted_list("%d song is damaged: its copy holds what could be decoded:", damaged);
}

std::string did_not_fit_text(const CopyReport& report) {
    return counted_list("%d file did not fit on the target and was left out:",
                        sources(report, EntryOutcome::LeftOut, false));
}

std::string target_gone_text(const CopyReport& report) {
    std::int64_t copied = 0;
    std::int64_t songs = 0;
    for (const EntryReport& entry : report.entries) {
        // An entry counts as copied when written() holds for its outcome or it was moved. Failed
        // and LeftOut entries count only toward the total, and other outcomes count in neither.
        // Example: 5 written, 1 moved and 2 failed give "6 of 8".
        const bool done = written(entry.outcome) || entry.outcome == EntryOutcome::Moved;
        copied += done ? 1 : 0;
        songs +=
            done || entry.outcome == EntryOutcome::Failed || entry.outcome == EntryOutcome::LeftOut ? 1 : 0;
    }
    return texts::format_text(
        "The target is no longer there: %d of %d songs were copied. Put it back and copy again.",
        {copied, songs});
}

std::string counts_text(const CopyReport& report) {
    const EndCounts counts = end_counts(report);
    // Parts with a zero count are dropped and the rest are joined with ", ", so nothing is said of
    // what the pass did none of.
    const auto joined = [](std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
        std::string text;
        for (const auto& [count, what] : parts) {
            if (count > 0)
                text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + std::string(what);
        }
        return text;
    };
    const std::string of_copied =
        joined({{counts.converted, "converted"}, {counts.gained, "matched in loudness"}});
    // The converted and gained counts go in brackets after the copied count. Example: 3 copied
    // with 1 converted gives "3 copied (1 converted)". When copied is 0, that whole part drops out
    // with it.
    const std::string copied = of_copied.empty() ? "copied" : "copied (" + of_copied + ")";
    return joined({{counts.copied, copied},
                   {counts.moved, "moved"},
                   {counts.already_there, "already there"},
                   {counts.removed, "removed"},
                   {counts.kept_changed, "kept because changed"},
                   {counts.failed, "failed"},
                   {counts.damaged, "damaged"},
                   {counts.left_out, "left out"}});
}

std::string mismatches_text(const VerifyReport& report) {
    std::vector<std::string> destinations;
    // Only the destination is named, not the source.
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
    // The clauses depend on the playlist form. The Windows-1252 clause is added only for that
    // text, and the separator clause only when the separator is not '/'. Example: separator '\'
    // adds that a "\" would be read as a folder. The closing bracket and colon are added below.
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
    // An empty record_error means the record was written, and no text is given.
    if (report.record_error.empty()) return {};
    return "The target's record of the copies made there could not be written (" + report.record_error +
           "): a later copy that removes what left the list leaves this pass's copies alone.";
}

std::vector<std::string> pictures_left_out(const CopyReport& report) {
    std::vector<std::string> sources;
    for (const EntryReport& entry : report.entries) {
        // An entry with any dropped picture is named once, however many it lost.
        if (entry.dropped_pictures > 0) sources.push_back(entry.source);
    }
    return sources;
}

std::string pictures_left_out_text(const CopyReport& report) {
    return counted_list("%d file was copied without its picture, which could not be made a baseline JPEG:",
                        pictures_left_out(report));
}

bool not_matched_in_loudness(const EntryReport& entry) {
    // Needs both a gain left unapplied and a copy on the target, either written by the pass or
    // found there already.
    return entry.unmatched_gain_db && (written(entry.outcome) || entry.outcome == EntryOutcome::Exists);
}

std::string not_matched_in_loudness_text(const CopyReport& report, std::string_view decimal_separator) {
    std::vector<std::string> songs;
    for (const EntryReport& entry : report.entries) {
        if (!not_matched_in_loudness(entry)) continue;
        char gain[32];
        // %+.1f always shows a sign. Example: 2.4 gives "+2.4", and with separator "," that is
        // "+2,4".
        std::snprintf(gain, sizeof gain, "%+.1f", *entry.unmatched_gain_db);
        std::string text = gain;
        text.replace(text.find('.'), 1, decimal_separator);
        songs.push_back(entry.source + " (needs " + text + " dB)");
    }
    return counted_list("%d song was copied as it is, not matched in loudness:", songs);
}

void show_left_out_of_playlist(const std::vector<std::string>& entries, seams::Dialogs& dialogs,
                               const devices::PlaylistForm& form) {
    // Nothing is shown when no entry was left out.
    if (const std::string left_out = left_out_text(entries, form); !left_out.empty())
        dialogs.message_box(left_out, "Description", seams::MessageIcon::Warning, seams::MessageButtons::Ok);
}

std::string end_box_text(const CopyReport& report, const std::filesystem::path& app_dir,
                         std::string_view decimal_separator) {
    // A target that went away replaces the whole message: no counts and no problem lists.
    if (report.target_gone) return target_gone_text(report);
    // A broken pass keeps its "Break copy" text even with problems. "Copy ended with problems" is
    // used only for a pass that was not broken.
    std::string text = has_problems(report) && !report.broken ? std::string("Copy ended with problems")
                                                              : end_text(app_dir, report.broken);
    if (const std::string counts = counts_text(report); !counts.empty()) text += "\r\n" + counts;
    const std::string playlist_error =
        report.playlist_error.empty() ? "" : playlist_error_text(report.playlist_error);
    const std::string error_list = report.error_list.empty() ? "" : error_list_text(report.error_list.size());
    const std::string short_of_space = report.short_of_space ? std::string(not_enough_space_text) : "";
    // Problems first, then what only asks for a look.
    for (const std::string& part :
         {short_of_space, failures_text(report), damaged_text(report, decimal_separator),
          did_not_fit_text(report), differing_text(report), mismatches_text(report.verify),
          unreadable_text(report.verify), playlist_error, report.error_list_error, report.flush_error,
          relay_failures_text(report), removal_failures_text(report), record_error_text(report), error_list,
          left_out_text(report.left_out_of_playlist, report.playlist_form), pictures_left_out_text(report),
          not_matched_in_loudness_text(report, decimal_separator), kept_changed_text(report)}) {
        // Each part that is not empty follows a blank line; empty ones add nothing.
        if (!part.empty()) text += "\r\n\r\n" + part;
    }
    return text;
}

void show_copy_end(const CopyReport& report, seams::Dialogs& dialogs, const std::filesystem::path& app_dir,
                   std::string_view decimal_separator) {
    const seams::MessageIcon icon =
        has_problems(report) ? seams::MessageIcon::Error : seams::MessageIcon::Information;
    dialogs.message_box(end_box_text(report, app_dir, decimal_separator), "Description", icon,
                        seams::MessageButtons::Ok);
}

std::optional<std::string> recent_playlist(const std::optional<PlannedPlaylist>& planned, const CopyReport& report) {
    // Only a planned playlist marked for the recent list is offered. Even then, the result is
    // empty when the report names no playlist written.
    if (!planned || !planned->register_recent) return std::nullopt;
    return report.playlist;
}

}  // namespace copy
