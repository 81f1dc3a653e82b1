#include "playlists/entry_paths.h"

#include <limits.h>

#include <algorithm>

#include "platform/code_pages.h"

namespace playlists {
namespace {

// The system refuses a path of PATH_MAX bytes or more (the count includes the
// ending zero byte), so such an entry names no file; every reading of a line
// is at least as long as its bytes. Turned down before a path object is built:
// one of a line with millions of components costs far more than the line.
bool longer_than_any_path(std::string_view entry) {
    return entry.size() >= PATH_MAX;
}

std::optional<std::string> existing_entry(const std::string& entry,
                                          const std::filesystem::path& playlist_folder) {
    if (!names_existing_file(entry, playlist_folder)) return std::nullopt;
    if (is_absolute_entry(entry)) return entry;
    return resolve_relative_entry(entry, playlist_folder);
}

// A Linux name may hold a "\" or a ":" of its own: the entry as it stands comes first.
std::optional<std::string> existing_written_entry(std::string_view entry,
                                                  const std::filesystem::path& playlist_folder) {
    if (auto found = existing_entry(std::string(entry), playlist_folder)) return found;
    return existing_entry(backslashes_to_slashes(entry), playlist_folder);
}

}  // namespace

std::string backslashes_to_slashes(std::string_view entry) {
    std::string result(entry);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool is_absolute_entry(std::string_view entry) {
    return entry.starts_with('/');
}

bool names_existing_file(std::string_view entry, const std::filesystem::path& folder) {
    if (entry.empty() || longer_than_any_path(entry) || entry.find('\0') != std::string_view::npos) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(folder / std::filesystem::path(entry), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string resolve_relative_entry(std::string_view entry, const std::filesystem::path& playlist_folder) {
    const std::size_t slash = entry.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? entry : entry.substr(slash + 1);
    std::string folder;
    if (slash == std::string_view::npos) {
        folder = playlist_folder.string();
    } else {
        // Entering the folder and asking where we are: "." and ".." (and links)
        // resolve the way the system resolves them when it opens the file.
        folder =
            std::filesystem::canonical(playlist_folder / std::filesystem::path(entry.substr(0, slash + 1)))
                .string();
    }
    if (folder.ends_with('/')) folder.pop_back();
    return folder + "/" + std::string(name);
}

std::optional<std::string> existing_playlist_entry(std::string_view line,
                                                   const std::filesystem::path& playlist_folder) {
    if (longer_than_any_path(line)) return std::nullopt;
    if (auto entry = existing_written_entry(line, playlist_folder)) return entry;
    // The bytes name no file. A line that is not UTF-8 may be 8-bit text of
    // a playlist written on Windows: read it in that code page, as media
    // players do. A UTF-8 line is taken as UTF-8 only.
    if (platform::is_valid_utf8(line)) return std::nullopt;
    return existing_written_entry(platform::to_utf8(line, "CP1252"), playlist_folder);
}

}  // namespace playlists
