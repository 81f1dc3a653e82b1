/*
 * Holds the list's entries and a parallel selection vector, and keeps both the same length after
 * every change. Every change raises revision_, and changes to which entries are present raise
 * content_revision_ as well. The observer hears of each change only after the list holds its new
 * state. Appends are reported with their place and count, moves as a rewritten range plus a
 * selection change, and anything else as a reset.
 */
#include "tracklist/track_list.h"

#include <algorithm>

#include "platform/name_order.h"

namespace tracklist {

void TrackList::append(std::string entry) {
    std::vector<std::string> one;
    one.push_back(std::move(entry));
    // A single entry takes the vector path, so the observer is told once and in the same way.
    append(std::move(one));
}

void TrackList::append(std::vector<std::string> entries) {
    // An empty append changes nothing: no revision, no notice.
    if (entries.empty()) return;
    const std::size_t first = entries_.size();
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
    // New entries start unselected; the earlier selection is kept.
    selected_.resize(entries_.size(), false);
    content_changed();
    // The strings were moved out, but the vector keeps its size, so the count is right.
    if (observer_) observer_->entries_appended(first, entries.size());
}

void TrackList::clear() {
    entries_.clear();
    selected_.clear();
    content_changed();
    // Reports a reset even when the list was already empty.
    entries_reset();
}

void TrackList::truncate(std::size_t first) {
    if (first >= entries_.size()) return;
    entries_.resize(first);
    // The entries that stay keep their selection.
    selected_.resize(first);
    content_changed();
    entries_reset();
}

void TrackList::remove_selected() {
    // Compacts in place and keeps the order of the unselected entries.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (selected_[i]) continue;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    // With nothing selected, nothing changes and nothing is reported.
    if (kept == entries_.size()) return;
    entries_.resize(kept);
    selected_.assign(kept, false);
    content_changed();
    entries_reset();
}

void TrackList::exchange(std::size_t a, std::size_t b) {
    std::swap(entries_[a], entries_[b]);
    selected_[a] = false;
    selected_[b] = false;
}

bool TrackList::move_selected_up() {
    std::size_t lowest = entries_.size();
    std::size_t highest = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!selected_[i]) continue;
        // A, B, C, D with B and C selected: B swaps with A, then C with A, giving B, C, A, D.
        // Every swapped place loses its selection, and places 0 to 2 are reported as rewritten.
        if (i == 0) break;
        exchange(i - 1, i);
        lowest = std::min(lowest, i - 1);
        highest = i;
    }
    return entries_moved(lowest, highest);
}

bool TrackList::move_selected_down() {
    std::size_t lowest = entries_.size();
    std::size_t highest = 0;
    // Walks from the last entry to the first, so a selected block moves down as a block.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (!selected_[i]) continue;
        if (i + 1 == entries_.size()) break;
        exchange(i, i + 1);
        highest = std::max(highest, i + 1);
        // Walking downwards, the last value set is the smallest place touched.
        lowest = i;
    }
    return entries_moved(lowest, highest);
}

bool TrackList::entries_moved(std::size_t lowest, std::size_t highest) {
    // Only revision_ rises: a move keeps the same entries.
    if (lowest == entries_.size()) return false;  // nothing was exchanged
    ++revision_;
    if (observer_) {
        observer_->entries_rewritten(lowest, highest);
        observer_->selection_changed();
    }
    return true;
}

void TrackList::sort_once() {
    // content_revision_ is left unchanged, as the same entries remain.
    platform::sort_by_name(entries_);
    selected_.assign(entries_.size(), false);
    ++revision_;
    entries_reset();
}

void TrackList::set_selected(std::size_t index, bool selected) {
    // at throws on an index outside the list; the observer is not told.
    selected_.at(index) = selected;
    ++revision_;
}

void TrackList::set_selection(const std::vector<std::size_t>& indices) {
    std::vector<bool> selected(entries_.size(), false);
    // An index outside the list throws before selected_ is replaced, so the old selection stays;
    // duplicates are harmless.
    for (std::size_t i : indices) selected.at(i) = true;
    selected_ = std::move(selected);
    ++revision_;
    if (observer_) observer_->selection_changed();
}

void TrackList::select_all() {
    selected_.assign(entries_.size(), true);
    ++revision_;
    if (observer_) observer_->selection_changed();
}

std::vector<std::size_t> TrackList::selected_indices() const {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i]) indices.push_back(i);
    return indices;
}

std::vector<std::string> TrackList::selected_entries() const {
    std::vector<std::string> chosen;
    for (std::size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i]) chosen.push_back(entries_[i]);
    return chosen;
}

void TrackList::content_changed() {
    ++content_revision_;
    ++revision_;
}

void TrackList::entries_reset() {
    if (observer_) observer_->entries_reset();
}

}  // namespace tracklist
