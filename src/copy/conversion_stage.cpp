#include "copy/conversion_stage.h"

#include <algorithm>
#include <chrono>

#include "audio/conversion_cache.h"
#include "platform/safe_file_writer.h"

namespace copy {
namespace {

constexpr std::chrono::milliseconds display_interval{40};

}  // namespace

ConversionStage::ConversionStage(const CopyPlan& plan, const std::vector<Placement>& placed) : plan_(plan) {
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        if (std::holds_alternative<Converted>(plan.entries[i].recipe) && writes_a_copy(placed[i].action)) {
            order_.push_back(i);
        }
    }
    if (order_.empty()) return;
    outcomes_.resize(order_.size());
    // What a killed pass left half written in the cache.
    platform::remove_stale_temporary_files(audio::ConversionCache::default_folder());
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t w = 0; w < std::min(cores, order_.size()); ++w)
        workers_.emplace_back([this] { work(); });
}

ConversionStage::~ConversionStage() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    workers_.clear();  // joins
}

std::size_t ConversionStage::number_of(std::size_t entry) const {
    const auto it = std::lower_bound(order_.begin(), order_.end(), entry);
    return it == order_.end() || *it != entry ? 0 : static_cast<std::size_t>(it - order_.begin()) + 1;
}

void ConversionStage::work() {
    const audio::ConversionCache cache(audio::ConversionCache::default_folder());
    const auto go_on = [this] {
        const std::lock_guard lock(mutex_);
        return !stop_;
    };
    while (true) {
        std::size_t k = 0;
        {
            const std::lock_guard lock(mutex_);
            if (stop_ || next_ == order_.size()) return;
            k = next_++;
        }
        const PlannedEntry& entry = plan_.entries[order_[k]];
        Outcome outcome;
        const Converted& converted = std::get<Converted>(entry.recipe);
        const auto got =
            cache.get(entry.source, converted.conversion, converted.gain_db, go_on, outcome.error);
        if (got) outcome = {true, {}, got->from_cache, got->dropped_pictures};
        {
            const std::lock_guard lock(mutex_);
            outcomes_[k] = std::move(outcome);
        }
        finished_.notify_all();
    }
}

ConversionStage::Outcome ConversionStage::wait_for(std::size_t entry, const std::function<bool()>& go_on) {
    const std::size_t k = number_of(entry) - 1;
    std::unique_lock lock(mutex_);
    while (!outcomes_[k]) {
        if (finished_.wait_for(lock, display_interval, [&] { return outcomes_[k].has_value(); })) break;
        lock.unlock();
        const bool going_on = go_on();
        lock.lock();
        if (!going_on) {
            stop_ = true;
            return {false, "break", false, 0};
        }
    }
    return *outcomes_[k];
}

}  // namespace copy
