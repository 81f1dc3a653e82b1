/*
 * The reads run on the jthread started last in construction. request queues under the mutex and
 * wakes it; run takes the newest entry and drops the lock while reading and while delivering, so
 * requests never wait behind file access or the callback.
 */
#include "tracklist/column_reader.h"

#include <utility>

namespace tracklist {

ColumnReader::ColumnReader(Deliver deliver, Read read, std::size_t waiting_limit)
    : deliver_(std::move(deliver)),
      read_(std::move(read)),
      waiting_limit_(waiting_limit),
      thread_([this](const std::stop_token& stop) { run(stop); }) {}

ColumnReader::~ColumnReader() {
    thread_.request_stop();
    thread_.join();
}

void ColumnReader::request(const std::string& entry) {
    {
        const std::lock_guard lock(mutex_);
        if (!requested_.insert(entry).second) return;
        waiting_.push_back(entry);
        // Past the limit the oldest waiting entry is dropped and forgotten, so a later request for
        // it queues it again.
        if (waiting_.size() > waiting_limit_) {
            requested_.erase(waiting_.front());
            waiting_.pop_front();
        }
    }
    wake_.notify_one();
}

void ColumnReader::run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // The wait returns false once stop is requested, ending the loop; an entry already being read
    // is finished and delivered first.
    while (wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) {
        const std::string entry = std::move(waiting_.back());
        waiting_.pop_back();
        lock.unlock();
        EntryColumns columns = read_(entry);
        lock.lock();
        // Done before it is delivered: whoever hears of it and asks for it
        // again (its file changed) is never taken for a duplicate.
        requested_.erase(entry);
        lock.unlock();
        deliver_(entry, std::move(columns));
        lock.lock();
    }
}

}  // namespace tracklist
