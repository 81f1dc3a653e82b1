// The end of a pass as both front ends tell it, from reports made by hand:
// the window's one box (through the Dialogs seam, as the window shows it),
// the console's line per entry, and its JSON.
#include "copy_report_output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "copy/copy_end.h"
#include "copy/target_gone.h"
#include "fake_seams.h"
#include "temp_dir.h"

namespace {

using copy::EntryOutcome;
using seams::MessageIcon;

// Every entry has the same source and destination, so each expected text below names /m/a.flac and
// /t/a.mp3. The reason defaults to empty.
copy::EntryReport entry(EntryOutcome outcome, const std::string& reason = "") {
    copy::EntryReport made;
    made.source = "/m/a.flac";
    made.destination = "/t/a.mp3";
    made.outcome = outcome;
    made.reason = reason;
    return made;
}

// Wraps the entries in a report whose other fields keep their defaults.
copy::CopyReport with(std::vector<copy::EntryReport> entries) {
    copy::CopyReport report;
    report.entries = std::move(entries);
    return report;
}

// One copied entry that is both converted and gain-adjusted. The box counts it once under
// "converted" and once under "matched in loudness", and the JSON puts gain_db in the copied list
// and the source format in the converted list.
copy::EntryReport converted_and_gained() {
    copy::EntryReport made = entry(EntryOutcome::Copied);
    made.converted = true;
    made.converted_from = "FLAC";
    made.gain_db = -3.5;
    return made;
}

// from is the entry's earlier place on the target, which the console text appends as "(from ...)".
copy::EntryReport moved() {
    copy::EntryReport made = entry(EntryOutcome::Moved);
    made.from = "/t/Old/a.mp3";
    return made;
}

// Damage holds the decoder's message, the seconds decoded (11.4) and the song's length (25). Every
// output prints the length as 25.0.
copy::EntryReport damaged() {
    copy::EntryReport made = entry(EntryOutcome::Copied);
    made.damage = copy::Damage{"Invalid data found when processing input", 11.4, 25};
    return made;
}

// The report has no entries at all, only the removed and kept_changed lists. The box counts both
// and then lists the kept file after a blank line, while the console prints each on its own line.
copy::CopyReport removed_and_kept() {
    copy::CopyReport report;
    report.removed = {"Old/b.mp3"};
    report.kept_changed = {"Old/c.mp3"};
    return report;
}

// Three entries, one of them copied, give the box's "1 of 3" in place of the usual summary. The
// console still prints every entry, writing the third entry's target_gone_reason as "the target is
// no longer there".
copy::CopyReport target_gone() {
    const std::string gone(copy::target_gone_reason);
    copy::CopyReport report =
        with({entry(EntryOutcome::Copied), entry(EntryOutcome::Failed, "Input/output error"),
              entry(EntryOutcome::Failed, gone)});
    report.target_gone = true;
    return report;
}

copy::CopyReport broken() {
    // A cancelled entry in a report marked broken: the box shows only "Break copy" with an
    // Information icon, yet complete is false.
    copy::CopyReport report = with({entry(EntryOutcome::Cancelled, "break")});
    report.broken = true;
    return report;
}

TEST(EndReport, EachOutcomeInTheBoxTheTextAndTheJson) {
    // The list that follows the blank line when files changed on the target were kept.
    const std::string kept_text =
        "1 file copied earlier left the list but was changed on the target since, and was kept:\r\nOld/c.mp3";
    // box and text must match exactly, and the box uses \r\n line breaks. json only has to appear
    // somewhere in the output, so the key order inside each piece is checked, as in the converted
    // case where "replaced" sits between "copied" and "converted". complete is the expected value
    // of the "complete" key.
    const struct {
        const char* what;
        copy::CopyReport report;
        std::string box;
        MessageIcon icon;
        std::string text;  // the console's text report
        std::string json;  // a piece of its JSON
        bool complete;
    } cases[] = {
        {"copied", with({entry(EntryOutcome::Copied)}), "Copy is finished\r\n1 copied",
         MessageIcon::Information, "copied /m/a.flac -> /t/a.mp3\n",
         R"("copied":[{"source":"/m/a.flac","destination":"/t/a.mp3"}])", true},
        {"converted and matched in loudness", with({converted_and_gained()}),
         "Copy is finished\r\n1 copied (1 converted, 1 matched in loudness)", MessageIcon::Information,
         "copied /m/a.flac (converted from FLAC) -> /t/a.mp3\n",
         R"("copied":[{"source":"/m/a.flac","destination":"/t/a.mp3","gain_db":-3.5}],"replaced":[],)"
         R"("converted":[{"source":"/m/a.flac","destination":"/t/a.mp3","from":"FLAC"}])",
         true},
        {"moved", with({moved()}), "Copy is finished\r\n1 moved", MessageIcon::Information,
         "moved /m/a.flac -> /t/a.mp3 (from /t/Old/a.mp3)\n",
         R"("copied":[],"replaced":[],"converted":[],)"
         R"("moved":[{"source":"/m/a.flac","from":"/t/Old/a.mp3","destination":"/t/a.mp3"}])",
         true},
        {"already there", with({entry(EntryOutcome::Exists, "exists")}),
         "Copy is finished\r\n1 already there", MessageIcon::Information,
         "already there /m/a.flac -> /t/a.mp3\n",
         R"("already_there":[{"source":"/m/a.flac","destination":"/t/a.mp3"}])", true},
        {"removed and kept changed", removed_and_kept(),
         "Copy is finished\r\n1 removed, 1 kept because changed\r\n\r\n" + kept_text,
         MessageIcon::Information, "removed Old/b.mp3\nkept changed Old/c.mp3\n",
         R"("removed":["Old/b.mp3"],"kept_changed":["Old/c.mp3"])", true},
        {"failed", with({entry(EntryOutcome::Failed, "no such file")}),
         "Copy ended with problems\r\n1 failed\r\n\r\n1 file could not be copied:\r\n/m/a.flac: no such file",
         MessageIcon::Error, "failed /m/a.flac -> /t/a.mp3: no such file\n",
         R"("failed":[{"source":"/m/a.flac","reason":"no such file"}])", false},
        {"damaged", with({damaged()}),
         "Copy ended with problems\r\n1 copied, 1 damaged\r\n\r\n"
         "1 song is damaged: its copy holds what could be decoded:\r\n"
         "/m/a.flac: Invalid data found when processing input (11.4 of 25.0 seconds decoded)",
         MessageIcon::Error,
         "damaged /m/a.flac -> /t/a.mp3: Invalid data found when processing input (11.4 of 25.0 seconds "
         "decoded)\n",
         R"("damaged":[{"source":"/m/a.flac","reason":"Invalid data found when processing input",)"
         R"("decoded_seconds":11.4,"length_seconds":25.0}])",
         false},
        {"left out", with({entry(EntryOutcome::LeftOut, "does not fit on the target")}),
         "Copy ended with problems\r\n1 left out\r\n\r\n1 file did not fit on the target and was left "
         "out:\r\n"
         "/m/a.flac",
         MessageIcon::Error, "left out /m/a.flac -> /t/a.mp3 (does not fit on the target)\n",
         R"("left_out":["/m/a.flac"])", false},
        {"target gone", target_gone(),
         "The target is no longer there: 1 of 3 songs were copied. Put it back and copy again.",
         MessageIcon::Error,
         "copied /m/a.flac -> /t/a.mp3\nfailed /m/a.flac -> /t/a.mp3: Input/output error\n"
         "failed /m/a.flac -> /t/a.mp3: the target is no longer there\n",
         R"("complete":false,"target_gone":true)", false},
        {"broken", broken(), "Break copy", MessageIcon::Information,
         "skipped /m/a.flac -> /t/a.mp3 (break)\n",
         R"("skipped":[{"source":"/m/a.flac","destination":"/t/a.mp3","reason":"break"}])", false},
    };
    // One empty temporary folder is passed as the app folder in every case.
    const testing_support::TempDir app;
    for (const auto& c : cases) {
        // Each case gets new dialogs, so shown holds only the boxes of this pass.
        testing_support::ScriptedDialogs dialogs;
        copy::show_copy_end(c.report, dialogs, app.path());
        // A pass ends in exactly one box, whatever its outcomes.
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.shown[0].text, c.box) << c.what;
        EXPECT_EQ(dialogs.shown[0].icon, c.icon) << c.what;

        std::ostringstream text;
        // The console is given the texts the box used. The false argument here asks for the text
        // form; true below asks for JSON.
        cli::print_report(c.report, "all", "/t", dialogs.texts(), false, text);
        EXPECT_EQ(text.str(), c.text) << c.what;

        std::ostringstream json;
        cli::print_report(c.report, "all", "/t", dialogs.texts(), true, json);
        EXPECT_NE(json.str().find(c.json), std::string::npos) << c.what << "\n" << json.str();
        EXPECT_NE(json.str().find(std::string("\"complete\":") + (c.complete ? "true" : "false")),
                  std::string::npos)
            << c.what;
        // The box's line breaks as the console's.
        EXPECT_EQ(json.str().find("\\u000d"), std::string::npos) << c.what;
        std::string message = c.box;
        for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;)
            message.replace(at, 2, "\\u000a");
        EXPECT_NE(json.str().find("\"messages\":[\"" + message + "\"]"), std::string::npos) << c.what;
    }
}

TEST(EndReport, TheBoxNamesTenProblemsAndCountsTheRest) {
    // Twelve identical failures go beyond the ten that the box names.
    std::vector<copy::EntryReport> failed(12, entry(EntryOutcome::Failed, "Input/output error"));
    const testing_support::TempDir app;
    const std::string box = copy::end_box_text(with(failed), app.path());
    EXPECT_TRUE(
        box.starts_with("Copy ended with problems\r\n12 failed\r\n\r\n12 file could not be copied:\r\n"))
        << box;
    // The box ends with the tenth named failure, followed by a count of the two left out.
    EXPECT_TRUE(box.ends_with("/m/a.flac: Input/output error\r\nand 2 more")) << box;
    std::size_t named = 0;
    // Counts each occurrence of the source path, moving one character past every match so none is
    // counted twice. Ten matches show that the list stops at ten.
    for (std::size_t at = 0; (at = box.find("/m/a.flac", at)) != std::string::npos; ++at) ++named;
    EXPECT_EQ(named, 10u);
}

}  // namespace
