#include "platform/ordered_reads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
namespace {

// How far the readers may run ahead of the caller, per reader: far enough to
// keep them busy while the caller lets a window paint for a few milliseconds.
constexpr std::size_t slots_per_reader = 256;
// A reader takes this many files at a time and tells the caller when they are
// read: the caller then wakes once for them, not once for each file.
constexpr std::size_t files_per_turn = 16;

// A message of a read, noted on a reader and shown on the caller's thread.
class NotedErrors : public seams::ErrorReporter {
public:
    void report(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

struct Slot {
    NotedErrors errors;
    std::exception_ptr failure;
    bool done = false;  // read, and not yet delivered
};

// One pass with reader threads: each takes the next files while their slots
// are free, and the caller frees each slot as it delivers its result. Ending
// the pass, by its end, a stop or an exception, waits for the readers, which
// stop after the file at hand.
class Pass {
public:
    Pass(std::size_t count, std::size_t slots, const OrderedReads::Work& work)
        : count_(count), work_(work), slots_(slots) {}
    ~Pass() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        room_.notify_all();
        for (std::thread& reader : readers_) reader.join();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void start(ReaderCount readers) {
        for (ReaderCount i = 0; i < readers; ++i) readers_.emplace_back([this] { read(); });
    }

    // The slot of `index` once its file is read.
    Slot& wait_for(std::size_t index) {
        Slot& slot = slots_[index % slots_.size()];
        std::unique_lock lock(mutex_);
        read_done_.wait(lock, [&] { return slot.done; });
        return slot;
    }

    void delivered(std::size_t index) {
        Slot& slot = slots_[index % slots_.size()];
        slot.errors.texts.clear();
        slot.failure = nullptr;
        {
            const std::lock_guard lock(mutex_);
            slot.done = false;
            delivered_ = index + 1;
        }
        room_.notify_all();
    }

private:
    void read() {
        for (;;) {
            std::size_t first = 0;
            std::size_t last = 0;
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, [&] {
                    return stopped_ || next_ == count_ ||
                           std::min(next_ + files_per_turn, count_) <= delivered_ + slots_.size();
                });
                if (stopped_ || next_ == count_) return;
                first = next_;
                last = next_ = std::min(next_ + files_per_turn, count_);
            }
            // The slots are this reader's alone until they are marked done.
            std::size_t end = first;
            for (; end < last && !stopped_; ++end) {
                Slot& slot = slots_[end % slots_.size()];
                try {
                    work_(end, end % slots_.size(), slot.errors);
                } catch (...) {
                    slot.failure = std::current_exception();
                }
            }
            {
                const std::lock_guard lock(mutex_);
                for (std::size_t index = first; index < end; ++index)
                    slots_[index % slots_.size()].done = true;
            }
            read_done_.notify_one();
        }
    }

    const std::size_t count_;
    const OrderedReads::Work& work_;
    std::mutex mutex_;
    std::condition_variable read_done_;  // the caller waits for a file
    std::condition_variable room_;       // the readers wait for free slots
    std::size_t next_ = 0;
    std::size_t delivered_ = 0;
    std::atomic<bool> stopped_ = false;
    std::vector<Slot> slots_;
    std::vector<std::thread> readers_;
};

}  // namespace

OrderedReads::OrderedReads(std::size_t count, ReaderCount readers) : count_(count) {
    if (readers == all_cores) readers = std::max(1u, std::thread::hardware_concurrency());
    readers_ = static_cast<ReaderCount>(std::min<std::size_t>(readers, count));
    slots_ = readers_ <= 1 ? 1 : std::min(count, readers_ * slots_per_reader);
}

bool OrderedReads::run(const Work& work, const Deliver& deliver, seams::ErrorReporter& errors) const {
    if (readers_ <= 1) {
        for (std::size_t index = 0; index < count_; ++index) {
            work(index, 0, errors);
            if (!deliver(index, 0)) return false;
        }
        return true;
    }
    Pass pass(count_, slots_, work);
    pass.start(readers_);
    for (std::size_t index = 0; index < count_; ++index) {
        Slot& slot = pass.wait_for(index);
        for (const std::string& text : slot.errors.texts) errors.report(text);
        if (slot.failure) std::rethrow_exception(slot.failure);
        const bool go_on = deliver(index, index % slots_);
        pass.delivered(index);
        if (!go_on) return false;
    }
    return true;
}

}  // namespace platform
