/*
 * Builds and checks target-relative paths from plain strings. It joins paths, makes a path
 * lexically relative to the target and judges whether a folder or file name stays inside. It also
 * turns tag values and source paths into folders under the target.
 */
#include "copy/target_paths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/inside_folder.h"
#include "platform/text_fields.h"

namespace copy {

std::string path_in(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    // For example, "/" and "a" give "/a", while "/mnt" and "a" give "/mnt/a".
    if (!path.ends_with('/')) path += '/';
    path += relative;
    return path;
}

std::optional<std::string> relative_to_target(const std::string& target, const std::string& path) {
    if (target.empty()) return std::nullopt;
    // This is purely lexical and follows no links. "/mnt/s/./A/../B/x.mp3" against "/mnt/s" gives
    // "B/x.mp3".
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal().lexically_relative(
        std::filesystem::path(target).lexically_normal());
    if (!platform::is_plain_relative(relative)) return std::nullopt;
    return relative.string();
}

bool stays_inside(std::string_view relative_folder) {
    if (relative_folder.empty() || relative_folder.find('\0') != std::string_view::npos) return false;
    // "/Pop" begins with an empty part and "Pop/" ends with one, so both are refused.
    const auto parts = platform::fields_of(relative_folder, '/');
    return std::none_of(parts.begin(), parts.end(),
                        [](std::string_view part) { return part.empty() || part == ".."; });
}

std::string tag_folder(std::string_view value) {
    std::string folder;
    const auto parts = platform::fields_of(value, '\\');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part(parts[i]);
        std::replace(part.begin(), part.end(), '/', '_');
        // ".live" becomes "_live". ".." is left for stays_inside to refuse.
        if (part.starts_with('.') && part != "..") part.front() = '_';
        if (i > 0) folder += '/';
        folder += part;
    }
    return folder;
}

bool is_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string_view::npos &&
           name.find('/') == std::string_view::npos;
}

std::string rebuilt_folder(std::string_view entry) {
    const std::size_t slash = entry.rfind('/');
    // "a.mp3" gives "", and "/a.mp3" leaves an empty folder, so it also gives "".
    if (slash == std::string_view::npos) return {};
    std::string_view folder = entry.substr(0, slash);
    if (folder.starts_with('/')) folder.remove_prefix(1);
    return std::string(folder);
}

}  // namespace copy
