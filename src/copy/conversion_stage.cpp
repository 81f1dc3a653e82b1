/*
 * Runs the pass's conversions on worker threads ahead of the copies. The constructor lists the
 * entries to convert in ascending plan order, then starts one jthread per hardware thread, but no
 * more than there are conversions. Each worker takes the next index under mutex_, converts through
 * the conversion cache, stores the outcome in its slot and wakes the waiters. wait_for blocks
 * until one entry's slot is filled or a stop arrives. The destructor requests a stop and joins the
 * workers, so no thread outlives plan_ or outcomes_.
 */
#include "copy/conversion_stage.h"

#include <algorithm>

#include "platform/safe_file_writer.h"

namespace copy {

ConversionStage::ConversionStage(const CopyPlan& plan, const std::vector<Placement>& placed) : plan_(plan) {
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        if (std::holds_alternative<Converted>(plan.entries[i].recipe) && writes_a_copy(placed[i].action)) {
            order_.push_back(i);
        }
    }
    // With nothing to convert, no thread starts and no cache folder is touched.
    if (order_.empty()) return;
    outcomes_.resize(order_.size());
    // What a killed pass left half written in the cache.
    platform::remove_stale_temporary_files(std::get<Converted>(plan.entries[order_.front()].recipe).cache);
    // hardware_concurrency may report 0; max makes that one worker.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t w = 0; w < std::min(cores, order_.size()); ++w)
        workers_.emplace_back([this] { work(); });
}

ConversionStage::~ConversionStage() {
    stop_.request_stop();
    workers_.clear();  // joins
}

std::size_t ConversionStage::number_of(std::size_t entry) const {
    // order_ is ascending, so a binary search finds the slot. Example: with order_ {2, 5, 9},
    // entry 5 gives 2 and entry 4 gives 0.
    const auto it = std::lower_bound(order_.begin(), order_.end(), entry);
    return it == order_.end() || *it != entry ? 0 : static_cast<std::size_t>(it - order_.begin()) + 1;
}

void ConversionStage::work() {
    while (true) {
        std::size_t k = 0;
        {
            const std::lock_guard lock(mutex_);
            // Workers take entries in list order, so the conversions of earlier copies start
            // first.
            if (stop_.stop_requested() || next_ == order_.size()) return;
            k = next_++;
        }
        const PlannedEntry& entry = plan_.entries[order_[k]];
        const Converted& converted = std::get<Converted>(entry.recipe);
        Outcome outcome = audio::ConversionCache(converted.cache)
                              .get(entry.source, converted.conversion, converted.gain_db, stop_.get_token());
        {
            const std::lock_guard lock(mutex_);
            outcomes_[k] = std::move(outcome);
        }
        finished_.notify_all();
    }
}

ConversionStage::Outcome ConversionStage::wait_for(std::size_t entry, std::stop_token stop) {
    // The entry must have a conversion; number_of then gives at least 1.
    const std::size_t k = number_of(entry) - 1;
    // A stop of the pass stops every conversion: they end within one block of samples.
    const std::stop_callback stop_all(stop, [this] { stop_.request_stop(); });
    std::unique_lock lock(mutex_);
    // The wait also ends when stop is requested; a slot still empty then means the pass stopped.
    finished_.wait(lock, stop, [&] { return outcomes_[k].has_value(); });
    if (!outcomes_[k]) return audio::Stopped{};
    return *outcomes_[k];
}

}  // namespace copy
