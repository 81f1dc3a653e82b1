#include "copy/conversion_stage.h"

#include <algorithm>
#include <chrono>

#include "audio/cache_folders.h"
#include "platform/safe_file_writer.h"
#include "platform/user_files.h"

namespace copy {
namespace {

constexpr std::chrono::milliseconds display_interval{40};

}  // namespace

ConversionStage::ConversionStage(const CopyPlan& plan, const std::vector<Place>& placed) : plan_(plan) {
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        if (std::holds_alternative<Converted>(plan.entries[i].recipe) && writes_a_copy(placed[i].action)) {
            order_.push_back(i);
        }
    }
    if (order_.empty()) return;
    outcomes_.resize(order_.size());
    // What a killed pass left half written in the cache.
    platform::remove_stale_temporary_files(audio::cache_folders_in(platform::user_cache_dir()).conversions);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t w = 0; w < std::min(cores, order_.size()); ++w)
        workers_.emplace_back([this] { work(); });
}

ConversionStage::~ConversionStage() {
    stop_.request_stop();
    workers_.clear();  // joins
}

std::size_t ConversionStage::number_of(std::size_t entry) const {
    const auto it = std::lower_bound(order_.begin(), order_.end(), entry);
    return it == order_.end() || *it != entry ? 0 : static_cast<std::size_t>(it - order_.begin()) + 1;
}

void ConversionStage::work() {
    const audio::ConversionCache cache(audio::cache_folders_in(platform::user_cache_dir()).conversions);
    while (true) {
        std::size_t k = 0;
        {
            const std::lock_guard lock(mutex_);
            if (stop_.stop_requested() || next_ == order_.size()) return;
            k = next_++;
        }
        const PlannedEntry& entry = plan_.entries[order_[k]];
        const Converted& converted = std::get<Converted>(entry.recipe);
        Outcome outcome = cache.get(entry.source, converted.conversion, converted.gain_db, stop_.get_token());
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
            stop_.request_stop();
            return audio::Stopped{};
        }
    }
    return *outcomes_[k];
}

}  // namespace copy
