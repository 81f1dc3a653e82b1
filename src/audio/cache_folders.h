#pragma once
// Where the caches of the work on samples live in the user's cache folder.
// The front ends ask once and hand the places to the work: nothing in audio/
// looks up the environment, so a test, or a pass that must write nothing,
// says where the caches are.

#include <filesystem>

namespace audio {

struct CacheFolders {
    std::filesystem::path conversions;   // the folder of converted copies
    std::filesystem::path measurements;  // the file of loudness measurements
};

// The places in `user_cache_dir`; empty paths when it is empty (no cache).
CacheFolders cache_folders_in(const std::filesystem::path& user_cache_dir);

}  // namespace audio
