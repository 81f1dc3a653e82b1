#pragma once
// Reads the columns of entries on a thread of its own, so a list of any length
// stays fluid: the entries asked for last are read first (the rows now in
// view), only a bounded number wait (what scrolled past long ago drops out and
// is asked for again when it comes back into view), and an entry waiting or
// being read is not queued twice.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "tracklist/entry_columns.h"

namespace tracklist {

class ColumnReader {
public:
    // Called on the reader's thread with each entry read.
    using Deliver = std::function<void(const std::string& entry, EntryColumns columns)>;
    using Read = std::function<EntryColumns(const std::string& entry)>;

    explicit ColumnReader(Deliver deliver, Read read = read_entry_columns, std::size_t waiting_limit = 512);
    // Finishes the entry at hand; the waiting ones are dropped.
    ~ColumnReader();

    ColumnReader(const ColumnReader&) = delete;
    ColumnReader& operator=(const ColumnReader&) = delete;

    void request(const std::string& entry);

private:
    void run(const std::stop_token& stop);

    Deliver deliver_;
    Read read_;
    std::size_t waiting_limit_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::string> waiting_;            // the newest at the back
    std::unordered_set<std::string> requested_;  // waiting or being read
    std::jthread thread_;                        // last: it starts when everything else is there
};

}  // namespace tracklist
