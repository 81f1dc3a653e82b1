#pragma once
// Reads of many files on every core. Worker threads read the files while the
// calling thread receives the results one by one in list order, exactly as a
// loop over the list would give them; between two results it may show
// progress, keep a window painted or stop the pass. What a read reports
// reaches the caller's reporter on the calling thread too, before the result
// of its file.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "seams/error_reporter.h"

namespace platform {

// How many threads read: 0 for one per core; 1 reads on the calling thread.
using ReaderCount = unsigned;
inline constexpr ReaderCount all_cores = 0;

// The order keeper behind read_in_order, for one slot of results per file in
// flight: runs work(index, slot, errors) for every index below `count` on the
// readers, and deliver(index, slot) on the calling thread in index order.
class OrderedReads {
public:
    using Work = std::function<void(std::size_t index, std::size_t slot, seams::ErrorReporter& errors)>;
    using Deliver = std::function<bool(std::size_t index, std::size_t slot)>;

    OrderedReads(std::size_t count, ReaderCount readers);
    std::size_t slots() const { return slots_; }
    bool run(const Work& work, const Deliver& deliver, seams::ErrorReporter& errors) const;

private:
    std::size_t count_;
    ReaderCount readers_;
    std::size_t slots_;
};

// Calls read(index, errors) for every index below `count`, spread over the
// readers, and deliver(index, result) on the calling thread in index order.
// When `deliver` says false, the pass stops: the readers finish the files at
// hand, nothing more is delivered, and the result is false. An exception of
// `read` reaches the caller when its index is next, as it would in a loop.
template <typename Result>
bool read_in_order(std::size_t count, seams::ErrorReporter& errors,
                   const std::function<Result(std::size_t index, seams::ErrorReporter& errors)>& read,
                   const std::function<bool(std::size_t index, Result& result)>& deliver,
                   ReaderCount readers = all_cores) {
    const OrderedReads reads(count, readers);
    std::vector<std::optional<Result>> results(reads.slots());
    return reads.run(
        [&](std::size_t index, std::size_t slot, seams::ErrorReporter& file_errors) {
            results[slot].emplace(read(index, file_errors));
        },
        [&](std::size_t index, std::size_t slot) {
            const bool go_on = deliver(index, *results[slot]);
            results[slot].reset();
            return go_on;
        },
        errors);
}

}  // namespace platform
