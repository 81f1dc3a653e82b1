#pragma once
// An ID3v1.1 block built byte by byte.

#include <string>
#include <string_view>

namespace id3v1_fixtures {

// The 128 bytes with `title`, the year 1999, a track (0 = none), a genre
// number, and optionally an artist and an album.
inline std::string id3v1_block(std::string_view title, char track, char genre, std::string_view artist = {},
                               std::string_view album = {}) {
    std::string block = "TAG" + std::string(title);
    block.resize(3 + 30, '\0');
    block += artist;
    block.resize(3 + 30 + 30, '\0');
    block += album;
    block.resize(3 + 30 + 30 + 30, '\0');
    block += "1999";
    block.resize(3 + 30 + 30 + 30 + 4 + 28, '\0');
    return block + '\0' + track + genre;
}

}  // namespace id3v1_fixtures
