#include "tracklist/track_list.h"

namespace tracklist {

void TrackList::append(std::string entry) {
    std::vector<std::string> one;
    one.push_back(std::move(entry));
    append(std::move(one));
}

void TrackList::append(std::vector<std::string> entries) {
    if (entries.empty()) return;
    const std::size_t first = entries_.size();
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
    selected_.resize(entries_.size(), false);
    if (observer_) observer_->entries_appended(first, entries.size());
}

void TrackList::clear() {
    entries_.clear();
    selected_.clear();
    if (observer_) observer_->entries_reset();
}

void TrackList::set_selected(std::size_t index, bool selected) { selected_.at(index) = selected; }

void TrackList::set_selection(const std::vector<std::size_t>& indices) {
    selected_.assign(entries_.size(), false);
    for (std::size_t i : indices) selected_.at(i) = true;
    if (observer_) observer_->selection_changed();
}

std::vector<std::size_t> TrackList::selected_indices() const {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i]) indices.push_back(i);
    return indices;
}

}  // namespace tracklist
