/*
 * Reads each copy back and tallies how it compares with its source into a VerifyReport.
 * verify_copies walks the pairs in order, checking the stop token before each pair and through the
 * progress callback during each read. verify_and_remake runs that once and has the Remaking
 * callbacks copy every differing pair again. It then settles the target once for all the fresh
 * copies and verifies only those, merging both rounds into one report.
 */
#include "copy/copy_verifier.h"

namespace copy {

VerifyReport verify_copies(const std::vector<VerifyPair>& pairs, CopyDisplay& display, std::stop_token stop,
                           const platform::CopyReader& reader) {
    VerifyReport report;
    // Shared by every pair: it shows the bytes compared and answers false once a break is asked
    // for.
    const auto progress = [&display, &stop](std::int64_t compared, std::int64_t total) {
        display.show_progress(compared, total);
        return !stop.stop_requested();
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const VerifyPair& pair = pairs[i];
        // Asked here too: a copy that differs in size or cannot be opened makes no progress call.
        if (stop.stop_requested()) {
            report.broken = true;
            break;
        }
        display.show_verify_counter(i + 1, pairs.size());
        const platform::ReadBackResult result =
            verify_copy(pair.source, pair.recipe, pair.destination, progress, reader);
        switch (result.outcome) {
            case platform::ReadBackOutcome::Same:
                ++report.verified;
                break;
            case platform::ReadBackOutcome::Differs:
                report.mismatched.push_back(pair);
                break;
            case platform::ReadBackOutcome::Failed:
                report.failed.push_back({pair.source, pair.destination, result.error.message()});
                break;
            // A break during a read ends the whole verify at once, and the pairs after this one
            // are counted nowhere.
            case platform::ReadBackOutcome::Cancelled:
                report.broken = true;
                return report;
        }
    }
    return report;
}

VerifyReport verify_and_remake(const std::vector<VerifyPair>& pairs, CopyDisplay& display, std::stop_token stop,
                               const Remaking& remaking) {
    VerifyReport report = verify_copies(pairs, display, stop);
    if (report.broken || report.mismatched.empty()) return report;
    std::vector<VerifyPair> fresh;
    // Moved out so that the report's list can be rebuilt; clear() then gives the moved-from vector
    // a known empty state.
    const std::vector<VerifyPair> differing = std::move(report.mismatched);
    report.mismatched.clear();
    for (const VerifyPair& pair : differing) {
        // After a break the rest is only told.
        report.broken = report.broken || stop.stop_requested();
        if (!report.broken && remaking.copy(pair)) {
            fresh.push_back(pair);
        } else {
            report.mismatched.push_back(pair);
        }
    }
    if (fresh.empty()) return report;
    // Settled once, after every fresh copy is made, rather than once per copy.
    remaking.settle(fresh);
    const VerifyReport again = verify_copies(fresh, display, stop);
    report.verified += again.verified;
    report.mismatched.insert(report.mismatched.end(), again.mismatched.begin(), again.mismatched.end());
    report.failed.insert(report.failed.end(), again.failed.begin(), again.failed.end());
    report.broken = report.broken || again.broken;
    return report;
}

}  // namespace copy
