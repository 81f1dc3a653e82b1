#pragma once
// The track list: the ordered paths every command works on, with the user's
// selection. Entries are 8-bit texts kept exactly as the adding code produced
// them; duplicates are allowed and nothing is sorted behind the user's back.

#include <cstddef>
#include <string>
#include <vector>

namespace tracklist {

// Told about every change, so a window can show the list.
class TrackListObserver {
public:
    virtual ~TrackListObserver() = default;
    virtual void entries_appended(std::size_t first, std::size_t count) = 0;
    virtual void entries_reset() = 0;          // anything else changed the entries
    virtual void selection_changed() = 0;      // selection set by the logic
};

class TrackList {
public:
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::string& entry(std::size_t index) const { return entries_.at(index); }
    const std::vector<std::string>& entries() const { return entries_; }

    void append(std::string entry);
    void append(std::vector<std::string> entries);
    void clear();

    // Selection as the window reports it; observers are not told.
    void set_selected(std::size_t index, bool selected);
    void set_selection(const std::vector<std::size_t>& indices);
    // Selected positions in list order.
    std::vector<std::size_t> selected_indices() const;

    void set_observer(TrackListObserver* observer) { observer_ = observer; }

private:
    std::vector<std::string> entries_;
    std::vector<bool> selected_;
    TrackListObserver* observer_ = nullptr;
};

}  // namespace tracklist
