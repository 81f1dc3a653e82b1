/*
 * Turns a copy::CopyReport into console output for a copy command, either as plain text lines or
 * as one JSON object written with json_line. print_report chooses between the two with its json
 * flag. The text form prints one line per entry and then the playlist, relaid folders, removals
 * and failures. The JSON form builds each array by filtering report.entries with small predicate
 * lambdas and shaping every kept entry with an item lambda. json_or_null and
 * source_and_destination are shared field helpers, and box messages have their "\r\n" breaks
 * turned into "\n" before they go into the object.
 */
#include "copy_report_output.h"

#include <algorithm>
#include <initializer_list>

#include "copy/copy_end.h"
#include "copy/end_report.h"
#include "json_decibels.h"

namespace cli {
namespace {

// One line of the text report for an entry: what became of it, its source and its destination.
std::string entry_line(const copy::EntryReport& entry) {
    using copy::EntryOutcome;
    const std::string to = " -> " + entry.destination;
    // Damage is checked before the outcome, so a damaged entry reads as damaged whatever its
    // outcome is.
    if (entry.damage) return "damaged " + entry.source + to + ": " + copy::damage_text(*entry.damage);
    switch (entry.outcome) {
        case EntryOutcome::Copied:
        case EntryOutcome::Replaced:
            // Copied and Replaced share one line shape, and a converted entry adds its original
            // format.
            return (entry.outcome == EntryOutcome::Copied ? "copied " : "replaced ") + entry.source +
                   (entry.converted ? " (converted from " + entry.converted_from + ")" : "") + to;
        case EntryOutcome::Moved:
            return "moved " + entry.source + to + " (from " + entry.from + ")";
        case EntryOutcome::Exists:
            return "already there " + entry.source + to;
        case EntryOutcome::OwnCopy:
            return "already there " + entry.source + to + " (" + entry.reason + ")";
        case EntryOutcome::LeftOut:
            return "left out " + entry.source + to + " (" + entry.reason + ")";
        case EntryOutcome::Failed:
            return "failed " + entry.source + to + ": " + entry.reason;
        // Every outcome not listed above prints as skipped with its reason.
        default:
            return "skipped " + entry.source + to + " (" + entry.reason + ")";
    }
}

// A box's "\r\n" line breaks as the console's "\n".
std::string console_text(std::string text) {
    // Each pass replaces the first remaining "\r\n" and searches again; for example, "a\r\nb\r\n"
    // becomes "a\nb\n".
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

}  // namespace

Json json_or_null(const std::optional<std::string>& text) {
    // An absent value becomes JSON null rather than an empty string.
    return text ? json_text(*text) : Json();
}

Json source_and_destination(std::string_view source, std::string_view destination) {
    return {{"source", json_text(source)}, {"destination", json_text(destination)}};
}
void print_report(const copy::CopyReport& report, const std::string& command, const std::string& target,
                  const std::vector<std::string>& messages, bool json, std::ostream& out) {
    using copy::EntryOutcome;
    // The text form prints only the report itself; command, target and messages appear only in the
    // JSON object.
    if (!json) {
        for (const auto& entry : report.entries) out << entry_line(entry) << "\n";
        if (report.playlist) out << "playlist " << *report.playlist << "\n";
        for (const std::string& folder : report.relaid) out << "relaid " << folder << "\n";
        for (const std::string& path : report.removed) out << "removed " << path << "\n";
        for (const std::string& path : report.kept_changed) out << "kept changed " << path << "\n";
        for (const std::string& failure : report.removal_failures) out << "not removed " << failure << "\n";
        for (const std::string& failure : report.relay_failures) out << "not relaid " << failure << "\n";
        if (!report.record_error.empty()) out << "record not written: " << report.record_error << "\n";
        return;
    }
    // The entries `keep` takes, each as `item` makes it.
    const auto list = [&report](auto keep, auto item) {
        Json items = Json::array();
        for (const auto& entry : report.entries) {
            if (keep(entry)) items.push_back(item(entry));
        }
        return items;
    };
    // ended builds a predicate that accepts an entry whose outcome is any of the given ones.
    const auto ended = [](std::initializer_list<EntryOutcome> outcomes) {
        return [outcomes](const copy::EntryReport& entry) {
            return std::find(outcomes.begin(), outcomes.end(), entry.outcome) != outcomes.end();
        };
    };
    // gain_db is added only when the entry has a gain.
    const auto placed = [](const copy::EntryReport& entry) {
        Json item = source_and_destination(entry.source, entry.destination);
        if (entry.gain_db) item["gain_db"] = json_decibels(*entry.gain_db);
        return item;
    };
    const auto with_reason = [](const copy::EntryReport& entry) {
        Json item = source_and_destination(entry.source, entry.destination);
        item["reason"] = json_text(entry.reason);
        return item;
    };
    // The "copied" array is selected through copy::written rather than ended.
    const auto written = [](const copy::EntryReport& entry) { return copy::written(entry.outcome); };
    Json mismatched = Json::array();
    for (const copy::VerifyPair& pair : report.verify.mismatched)
        mismatched.push_back(source_and_destination(pair.source, pair.destination));
    std::size_t from_cache = 0;
    // Only entries that were both converted and taken from the cache are counted.
    for (const auto& entry : report.entries) from_cache += entry.converted && entry.from_cache ? 1 : 0;
    std::vector<std::string> left_out;
    for (const auto& entry : report.entries) {
        if (entry.outcome == EntryOutcome::LeftOut) left_out.push_back(entry.source);
    }
    std::vector<std::string> texts;
    // Messages get console line breaks before they go into "messages".
    for (const std::string& message : messages) texts.push_back(console_text(message));
    out << json_line(
        {{"command", json_text(command)},
         {"target", json_text(target)},
         {"playlist", json_or_null(report.playlist)},
         {"copied", list(written, placed)},
         {"replaced", list(ended({EntryOutcome::Replaced}), placed)},
         {"converted", list([](const auto& entry) { return entry.converted; },
                            [](const copy::EntryReport& entry) {
                                Json item = source_and_destination(entry.source, entry.destination);
                                item["from"] = json_text(entry.converted_from);
                                return item;
                            })},
         {"moved", list(ended({EntryOutcome::Moved}),
                        [](const copy::EntryReport& entry) {
                            return Json{{"source", json_text(entry.source)},
                                        {"from", json_text(entry.from)},
                                        {"destination", json_text(entry.destination)}};
                        })},
         {"already_there", list(ended({EntryOutcome::Exists, EntryOutcome::OwnCopy}),
                                [&](const copy::EntryReport& entry) {
                                    Json item = placed(entry);
                                    if (entry.outcome == EntryOutcome::OwnCopy)
                                        item["reason"] = json_text(entry.reason);
                                    return item;
                                })},
         {"removed", json_texts(report.removed)},
         {"kept_changed", json_texts(report.kept_changed)},
         {"failed",
          list(ended({EntryOutcome::Failed}),
               [](const copy::EntryReport& entry) {
                   return Json{{"source", json_text(entry.source)}, {"reason", json_text(entry.reason)}};
               })},
         {"damaged", list([](const auto& entry) { return entry.damage.has_value(); },
                          [](const copy::EntryReport& entry) {
                              return Json{{"source", json_text(entry.source)},
                                          {"reason", json_text(entry.damage->reason)},
                                          {"decoded_seconds", entry.damage->decoded_seconds},
                                          {"length_seconds", entry.damage->length_seconds}};
                          })},
         {"left_out", json_texts(left_out)},
         {"skipped",
          list(ended({EntryOutcome::Differs, EntryOutcome::Refused, EntryOutcome::Cancelled}), with_reason)},
         {"complete", copy::complete(report)},
         {"target_gone", report.target_gone},
         {"verified", report.verify.verified},
         {"mismatched", mismatched},
         {"error_list", json_texts(report.error_list)},
         {"left_out_of_playlist", json_texts(report.left_out_of_playlist)},
         {"pictures_left_out", json_texts(copy::pictures_left_out(report))},
         {"not_matched_in_loudness",
          list([](const auto& entry) { return copy::not_matched_in_loudness(entry); },
               [](const copy::EntryReport& entry) {
                   return Json{{"source", json_text(entry.source)},
                               {"gain_db", json_decibels(*entry.unmatched_gain_db)}};
               })},
         {"relaid", json_texts(report.relaid)},
         {"removal_failures", json_texts(report.removal_failures)},
         {"relay_failures", json_texts(report.relay_failures)},
         {"record_error",
          json_or_null(report.record_error.empty() ? std::nullopt : std::optional(report.record_error))},
         {"from_cache", from_cache},
         {"messages", json_texts(texts)}});
}

}  // namespace cli
