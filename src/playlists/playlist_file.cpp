#include "playlists/playlist_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "playlists/text_lines.h"

namespace playlists {
namespace {

// Longer than any header and than the longest path the system opens.
constexpr std::size_t head_size = 65536;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void throw_file_error(int error, const std::filesystem::path& playlist) {
    throw std::system_error(error, std::generic_category(), playlist.string());
}

// Reads up to `limit` bytes.
std::string read_bytes(const std::filesystem::path& playlist, std::size_t limit) {
    std::error_code ec;
    if (std::filesystem::is_directory(playlist, ec)) throw_file_error(EISDIR, playlist);
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(playlist.c_str(), "rb"));
    if (!f) throw_file_error(errno, playlist);
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const std::size_t n = std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()), f.get());
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    if (std::ferror(f.get())) throw_file_error(errno, playlist);
    return bytes;
}

}  // namespace

std::string read_playlist_file(const std::filesystem::path& playlist) {
    return read_bytes(playlist, std::string().max_size());
}

PlaylistHead read_playlist_head(const std::filesystem::path& playlist) {
    const std::string start = read_bytes(playlist, head_size);
    TextLines lines(start);
    PlaylistHead head;
    if (auto line = lines.next()) head.first_line = *line;
    if (auto line = lines.next()) head.second_line = *line;
    return head;
}

}  // namespace playlists
