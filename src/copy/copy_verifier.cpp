#include "copy/copy_verifier.h"

namespace copy {

VerifyReport verify_copies(const std::vector<VerifyPair>& pairs, CopyDisplay& display,
                           const platform::CopyReader& reader) {
    VerifyReport report;
    const auto progress = [&display](std::int64_t compared, std::int64_t total) {
        display.show_progress(compared, total);
        return !display.break_requested();
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const VerifyPair& pair = pairs[i];
        // Asked here too: a copy that differs in size or cannot be opened makes no progress call.
        if (display.break_requested()) {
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
            case platform::ReadBackOutcome::Cancelled:
                report.broken = true;
                return report;
        }
    }
    return report;
}

}  // namespace copy
