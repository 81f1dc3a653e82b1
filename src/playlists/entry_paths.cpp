#include "playlists/entry_paths.h"

#include <algorithm>

#include "platform/code_pages.h"

namespace playlists {

std::string backslashes_to_slashes(std::string_view entry) {
    std::string result(entry);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string utf8_or_windows_1252(std::string_view line) {
    if (platform::is_valid_utf8(line)) return std::string(line);
    return platform::to_utf8(line, "CP1252");
}

bool is_absolute_entry(std::string_view entry) {
    return entry.starts_with('/');
}

bool is_drive_letter_entry(std::string_view entry) {
    return entry.size() >= 2 && entry[1] == ':';
}

bool names_existing_file(std::string_view entry, const std::filesystem::path& folder) {
    if (entry.empty() || is_drive_letter_entry(entry) || entry.find('\0') != std::string_view::npos)
        return false;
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
    const std::string entry = backslashes_to_slashes(utf8_or_windows_1252(line));
    if (!names_existing_file(entry, playlist_folder)) return std::nullopt;
    if (is_absolute_entry(entry)) return entry;
    return resolve_relative_entry(entry, playlist_folder);
}

}  // namespace playlists
