#pragma once
// The entries "&Start MP3" plays, one after another. The list stays editable
// while they play, so each turn takes the next entry that is selected at that
// moment, and the sequence ends at the number of entries it started with or
// at the list's current end, whichever comes first.

#include <cstddef>
#include <optional>

#include "tracklist/track_list.h"

namespace playback {

class SelectionSequence {
public:
    explicit SelectionSequence(const tracklist::TrackList& list) : list_(list), count_at_start_(list.size()) {}

    // The position of the next entry to play; nothing when the sequence is over.
    std::optional<std::size_t> next();

private:
    const tracklist::TrackList& list_;
    std::size_t count_at_start_;
    std::size_t position_ = 0;
};

}  // namespace playback
