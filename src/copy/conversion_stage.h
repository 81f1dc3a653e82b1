#pragma once
// The conversions of a pass, one per core (the encoder uses one thread), made
// in list order ahead of the copies: the copy of a converted song waits for
// its conversion only, so the copies still land in list order while every
// core encodes.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "audio/conversion_cache.h"
#include "copy/copy_plan.h"

namespace copy {

class ConversionStage {
public:
    // Starts converting the entries whose copy is converted and made by the pass (`placed`).
    ConversionStage(const CopyPlan& plan, const std::vector<Placement>& placed);
    // Stops what is still converting and waits for it.
    ~ConversionStage();
    ConversionStage(const ConversionStage&) = delete;
    ConversionStage& operator=(const ConversionStage&) = delete;

    // The conversion's cache entry, why it failed, or stopped.
    using Outcome = audio::Result<audio::ConversionCache::Entry>;

    // The number of the pass's conversions, and the 1-based number of the
    // conversion of plan entry `entry` (0 when it has none).
    std::size_t count() const { return order_.size(); }
    std::size_t number_of(std::size_t entry) const;

    // Waits for the conversion of plan entry `entry`; a stop through `stop`
    // meanwhile stops every conversion (they end within one block of
    // samples) and ends the wait.
    Outcome wait_for(std::size_t entry, std::stop_token stop);

private:
    void work();

    const CopyPlan& plan_;
    std::vector<std::size_t> order_;  // plan entries to convert, ascending
    std::mutex mutex_;
    std::condition_variable_any finished_;
    std::vector<std::optional<Outcome>> outcomes_;  // by index in order_
    std::size_t next_ = 0;
    std::stop_source stop_;
    std::vector<std::jthread> workers_;
};

}  // namespace copy
