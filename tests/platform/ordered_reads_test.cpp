/*
 * Checks that read_in_order with several readers passes on results, per-file messages, an early
 * stop and a thrown failure in the same order a single-threaded loop would. pass_events records
 * everything the caller sees over 100 files in one log. The test compares the four-reader log with
 * the one-reader log for a full pass, a stop and a failure.
 */
#include "platform/ordered_reads.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Enough readers to run in parallel on any machine.
constexpr platform::ReaderCount four_readers = 4;

// Each file's messages, then its result, as a loop on one thread sees them.
std::vector<std::string> pass_events(platform::ReaderCount readers, std::size_t stop_after,
                                     std::size_t failing) {
    // Messages reported while a file is read go into the same log as the results, so any
    // reordering of the two shows up as a difference in the log.
    struct LoggingReporter : seams::ErrorReporter {
        std::vector<std::string>* log;
        void report(std::string_view text) override { log->emplace_back(text); }
    };
    std::vector<std::string> log;
    LoggingReporter errors;
    errors.log = &log;
    try {
        const bool complete = platform::read_in_order<std::size_t>(
            100, errors,
            [&](std::size_t index, seams::ErrorReporter& file_errors) {
                // A thrown failure must reach the caller after everything from the files before
                // it, as if the loop had stopped there.
                if (index == failing) throw std::runtime_error("failed at " + std::to_string(index));
                if (index % 3 == 0) file_errors.report("message of " + std::to_string(index));
                // Files 0, 3, 6 and so on report a message, and each result is ten times its
                // index: index 7 gives 70.
                return index * 10;
            },
            [&](std::size_t index, std::size_t& result) {
                log.push_back(std::to_string(index) + " gives " + std::to_string(result));
                // Returning false after file stop_after ends the pass, and read_in_order then
                // returns false.
                return index != stop_after;
            },
            readers);
        log.push_back(complete ? "complete" : "stopped");
    } catch (const std::runtime_error& failure) {
        log.push_back(failure.what());
    }
    return log;
}

TEST(OrderedReads, MessagesStopsAndFailuresComeAsInALoop) {
    const struct {
        const char* what;
        std::size_t stop_after, failing;
        const char* last;
    } cases[] = {
        {"every file", 1000, 1000, "complete"},
        {"stopped after the 41st", 40, 1000, "stopped"},
        {"the 58th failing", 1000, 57, "failed at 57"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The one-thread log is the reference; its first entry shows that file 0's message comes
        // before its result.
        const std::vector<std::string> one_thread = pass_events(1, c.stop_after, c.failing);
        EXPECT_EQ(one_thread.front(), "message of 0");
        EXPECT_EQ(one_thread.back(), c.last);
        EXPECT_EQ(pass_events(four_readers, c.stop_after, c.failing), one_thread);
    }
}

}  // namespace
