#pragma once
// Names with the entry's list position in front ("07_song.mp3"), so that the
// copies sorted by name play in the order of the list.

#include <cstddef>
#include <string>
#include <string_view>

namespace copy {

// Digits of the number for a list of `song_count` entries: 1 up to 9 entries,
// 2 up to 99, 3 up to 999, 5 up to 99 999, and beyond that as many as the
// count itself has.
int number_width(std::size_t song_count);

// The 1-based `position` zero-padded to the width, "_", and the entry's file name.
std::string numbered_name(std::string_view entry, std::size_t position, std::size_t song_count);

}  // namespace copy
