#pragma once
// A corpus of MP3 files as players meet them: real audio from the `lame`
// encoder (constant and variable bitrate, MPEG-1 and MPEG-2), ID3v2.3 and
// ID3v2.4 tags with and without cover pictures and padding, ID3v1 tags, and
// some files with garbage between the tag and the first frame.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Writes `count` files of `seconds` of audio into `folder` and returns their
// paths; throws when the encoder is missing or fails.
std::vector<std::string> build_mp3_corpus(const std::filesystem::path& folder, int count, int seconds = 20);

}  // namespace bench
