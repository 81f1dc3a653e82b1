#pragma once
// The track list: the ordered paths every command works on, with the user's
// selection. Entries are 8-bit texts kept exactly as the adding code produced
// them; duplicates are allowed and nothing is sorted behind the user's back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tracklist {

// Told about every change, so a window can show the list.
class TrackListObserver {
public:
    virtual ~TrackListObserver() = default;
    virtual void entries_appended(std::size_t first, std::size_t count) = 0;
    virtual void entries_rewritten(std::size_t first, std::size_t last) = 0;  // same count, new texts
    virtual void entries_reset() = 0;      // anything else changed the entries
    virtual void selection_changed() = 0;  // selection set by the logic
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
    // Removes the entries from `first` to the end (the ones a command appended).
    void truncate(std::size_t first);

    // Removes every selected entry; nothing is selected afterwards.
    void remove_selected();
    // Each selected entry, first to last, changes place with the entry above
    // it, so a block moves as a block; when the first entry is selected nothing
    // moves. Rewritten places lose their selection. False when nothing moved.
    bool move_selected_up();
    // The mirror image: last to first, with the entry below.
    bool move_selected_down();
    // Sorts once by full text without regard to letter case (later additions
    // go to the end again); nothing is selected afterwards.
    void sort_once();

    // Selection as the window reports it; observers are not told.
    void set_selected(std::size_t index, bool selected);
    // Selection set by the logic; observers are told.
    void set_selection(const std::vector<std::size_t>& indices);
    void select_all();
    // Selected positions in list order.
    std::vector<std::size_t> selected_indices() const;
    std::vector<std::string> selected_entries() const;

    // Counters that tell long passes whether what they read is still current:
    // the entries as a collection (appends and removals; moving and sorting
    // keep every figure of the list), and anything at all (order and selection too).
    std::uint64_t content_revision() const { return content_revision_; }
    std::uint64_t revision() const { return revision_; }

    void set_observer(TrackListObserver* observer) { observer_ = observer; }

private:
    void exchange(std::size_t a, std::size_t b);
    // Tells about the places from `lowest` to `highest` rewritten by a move;
    // false when nothing moved (`lowest` is the size then).
    bool entries_moved(std::size_t lowest, std::size_t highest);
    void content_changed();
    void entries_reset();

    std::vector<std::string> entries_;
    std::vector<bool> selected_;
    std::uint64_t content_revision_ = 0;
    std::uint64_t revision_ = 0;
    TrackListObserver* observer_ = nullptr;
};

}  // namespace tracklist
