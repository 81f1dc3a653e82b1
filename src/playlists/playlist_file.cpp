#include "playlists/playlist_file.h"

#include "platform/text_file.h"
#include "playlists/text_lines.h"

namespace playlists {
namespace {

// Longer than any header and than the longest path the system opens.
constexpr std::size_t head_size = 65536;

}  // namespace

std::string read_playlist_file(const std::filesystem::path& playlist) {
    return platform::read_file(playlist);
}

PlaylistHead read_playlist_head(const std::filesystem::path& playlist) {
    const std::string start = platform::read_file(playlist, head_size);
    TextLines lines(start);
    PlaylistHead head;
    if (auto line = lines.next()) head.first_line = *line;
    if (auto line = lines.next()) head.second_line = *line;
    return head;
}

}  // namespace playlists
