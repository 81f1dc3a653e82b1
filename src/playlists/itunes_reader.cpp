#include "playlists/itunes_reader.h"

#include <algorithm>

#include "playlists/entry_paths.h"
#include "playlists/missing_files.h"
#include "playlists/playlist_file.h"
#include "playlists/text_lines.h"

namespace playlists {
namespace {

constexpr std::string_view closing_tag = "</string>";

// Hexadecimal digit value; a character that is no hex digit counts as 0.
unsigned hex_digit(char c) {
    if (c >= '0' && c <= '9') return unsigned(c - '0');
    if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
    return 0;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
        result.append(text.substr(start, at - start));
        result.append(to);
    }
    result.append(text.substr(start));
    return result;
}

// Each "%" followed by two characters becomes one byte; the decoded byte is
// never looked at again, so "%2520" gives "%20". A "%" too near the end to
// carry two digits stays as it is.
std::string percent_decode(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            result += char(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

std::string itunes_location_path(std::string_view line) {
    // The line ends with the closing tag; a location ending in "/" loses that
    // slash as well.
    std::string_view u = line;
    const std::size_t cut = u.size() > closing_tag.size() && u[u.size() - closing_tag.size() - 1] == '/'
                                ? closing_tag.size() + 1
                                : closing_tag.size();
    u.remove_suffix(std::min(cut, u.size()));
    constexpr std::string_view host = "localhost";
    if (const std::size_t at = u.find("localhost/"); at != std::string_view::npos)
        u.remove_prefix(at + host.size());
    return percent_decode(replace_all(u, "%20", " "));
}

PlaylistReadResult read_itunes_text(std::string_view text, const std::filesystem::path& playlist_folder) {
    PlaylistReadResult result;
    TextLines lines(text);
    while (auto line = lines.next()) {
        if (line->find(itunes_location_marker) == std::string_view::npos) continue;
        std::string path = itunes_location_path(*line);
        if (!names_existing_file(path, playlist_folder)) result.missing.push_back(path);
        result.entries.push_back(std::move(path));
    }
    report_missing_files(result);
    return result;
}

PlaylistReadResult read_itunes_playlist(const PlaylistReadRequest& request) {
    return read_itunes_text(read_playlist_file(request.playlist), request.base_folder);
}

}  // namespace playlists
