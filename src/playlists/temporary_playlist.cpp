/*
 * Writes a full-header playlist of the given lines into a temporary folder, trying "playlist",
 * then "playlist-1", and so on, until a file can be created new.
 */
#include "playlists/temporary_playlist.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/text_file.h"

namespace playlists {

std::string temporary_playlist_name(WrittenFormat format, int n) {
    std::string name = "playlist";
    // For example, n = 0 gives "playlist.m3u" and n = 3 gives "playlist-3.m3u".
    if (n > 0) name += "-" + std::to_string(n);
    return name + std::string(written_extension(format));
}

std::filesystem::path write_temporary_playlist(const std::filesystem::path& temp_folder, WrittenFormat format,
                                               std::span<const std::string> lines) {
    // A temporary folder holding this many of our playlists has something wrong with it.
    constexpr int most_playlists = 100000;
    std::vector<std::string> written;
    // Lines holding a CR or LF are dropped so none of them can split into two lines.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(written), fits_on_one_line);
    const std::string text = playlist_text(format, written, true);
    // Tries n = 0 through 100000, that is 100001 names; when write_new_file fails for all of them,
    // file_exists is thrown with the folder.
    for (int n = 0; n <= most_playlists; ++n) {
        const std::filesystem::path path = temp_folder / temporary_playlist_name(format, n);
        if (platform::write_new_file(path, text)) return path;
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists), temp_folder.string());
}

}  // namespace playlists
