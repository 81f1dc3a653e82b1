#include "playlists/fpl_reader.h"

#include "platform/code_pages.h"
#include "playlists/entry_paths.h"
#include "playlists/fpl_file.h"
#include "playlists/missing_files.h"
#include "playlists/playlist_file.h"
#include "playlists/unvalidated_utf8.h"

namespace playlists {
namespace {

constexpr std::string_view scan_signature = "\xE1\xA0\x9C\x91";
constexpr std::string_view location_prefix = "file://";
constexpr std::size_t scan_start = 20;
// The scan reads a location within this many bytes of its start; a zero byte
// further away is not looked for.
constexpr std::size_t scan_window = 990;

// Missing entries are collected before `entries` is moved into the result; in the other order the
// loop would find nothing to check.
PlaylistReadResult with_missing_reported(std::vector<std::string> entries,
                                         const std::filesystem::path& folder) {
    PlaylistReadResult result;
    for (const auto& entry : entries) {
        if (!names_existing_file(entry, folder)) result.missing.push_back(entry);
    }
    result.entries = std::move(entries);
    report_missing_files(result);
    return result;
}

// "/lists" gives "/lists/"; an empty folder stays "", so relative locations are kept as written.
std::string folder_prefix(const std::filesystem::path& folder) {
    std::string prefix = folder.string();
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    return prefix;
}

}  // namespace

std::optional<std::vector<std::string>> scan_fpl_bytes(std::string_view bytes,
                                                       const std::filesystem::path& folder) {
    if (!bytes.starts_with(scan_signature)) return std::nullopt;
    const std::string prefix = folder_prefix(folder);
    std::vector<std::string> entries;
    std::size_t offset = scan_start;
    while ((offset = bytes.find(location_prefix, offset)) != std::string_view::npos) {
        const std::string_view window = bytes.substr(offset, scan_window);
        const std::string_view text = window.substr(0, window.find('\0'));
        const std::string_view path = text.substr(location_prefix.size());
        std::string location = is_absolute_entry(path) ? std::string(path) : prefix + std::string(path);
        entries.push_back(platform::is_valid_utf8(location) ? std::move(location) : std::string());
        // A text of 18 bytes found at offset 40 moves the search to 59, just past the byte that
        // ended it, so each location is taken once.
        offset += text.size() + 1;
    }
    return entries;
}

PlaylistReadResult scan_fpl_playlist(const PlaylistReadRequest& request) {
    auto entries = scan_fpl_bytes(read_playlist_file(request.playlist), request.base_folder);
    if (!entries) return {};
    return with_missing_reported(std::move(*entries), request.base_folder);
}

PlaylistReadResult read_fpl_playlist(const PlaylistReadRequest& request) {
    TFPLfile file;
    // Load still returns true when the walk stopped early, so a damaged body yields the tracks
    // found so far and never falls back to the scan.
    if (!file.Load(request.playlist, request.base_folder)) return scan_fpl_playlist(request);
    std::vector<std::string> entries;
    for (const auto& item : file.items()) entries.push_back(utf16_to_utf8(item.location));
    return with_missing_reported(std::move(entries), request.base_folder);
}

}  // namespace playlists
