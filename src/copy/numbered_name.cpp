/*
 * Builds list-ordered names: a zero-padded position whose width follows the list's size, "_", then
 * the entry's file name.
 */
#include "copy/numbered_name.h"

#include "playlists/playlist_writer.h"

namespace copy {

int number_width(std::size_t song_count) {
    if (song_count < 10) return 1;
    if (song_count < 100) return 2;
    if (song_count < 1000) return 3;
    // Four digits are passed over: 1 000 to 99 999 songs all get 5, so song 7 of 1 500 becomes
    // "00007_".
    if (song_count < 100000) return 5;
    return static_cast<int>(std::to_string(song_count).size());
}

std::string numbered_name(std::string_view entry, std::size_t position, std::size_t song_count) {
    std::string number = std::to_string(position);
    const auto width = static_cast<std::size_t>(number_width(song_count));
    // A number already wider than the width is left as it is, not cut.
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    return number + "_" + std::string(playlists::entry_file_name(entry));
}

}  // namespace copy
