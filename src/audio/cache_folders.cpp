/*
 * Places the converted-copy folder and the loudness file inside the user's cache folder.
 */
#include "audio/cache_folders.h"

namespace audio {

CacheFolders cache_folders_in(const std::filesystem::path& user_cache_dir) {
    if (user_cache_dir.empty()) return {};
    // Copies get a folder of their own, while measurements go into one file.
    return {user_cache_dir / "converted", user_cache_dir / "loudness"};
}

}  // namespace audio
