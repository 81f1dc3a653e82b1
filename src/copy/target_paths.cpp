#include "copy/target_paths.h"

#include <algorithm>

namespace copy {

std::string path_in(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    if (!path.ends_with('/')) path += '/';
    path += relative;
    return path;
}

bool stays_inside(std::string_view relative_folder) {
    if (relative_folder.empty() || relative_folder.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative_folder.find('/', start);
        const std::string_view part = relative_folder.substr(start, slash - start);
        if (part.empty() || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string tag_folder(std::string_view value) {
    std::string folder;
    std::size_t start = 0;
    for (;;) {
        const std::size_t backslash = value.find('\\', start);
        std::string part(value.substr(start, backslash - start));
        std::replace(part.begin(), part.end(), '/', '_');
        if (part.starts_with('.') && part != "..") part.front() = '_';
        folder += part;
        if (backslash == std::string_view::npos) return folder;
        folder += '/';
        start = backslash + 1;
    }
}

std::string way_back(std::string_view relative_folder) {
    std::string way;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative_folder.find('/', start);
        const std::string_view part = relative_folder.substr(start, slash - start);
        if (!part.empty() && part != ".") way += "../";
        if (slash == std::string_view::npos) return way;
        start = slash + 1;
    }
}

bool is_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string_view::npos &&
           name.find('/') == std::string_view::npos;
}

std::string rebuilt_folder(std::string_view entry) {
    const std::size_t slash = entry.rfind('/');
    if (slash == std::string_view::npos) return {};
    std::string_view folder = entry.substr(0, slash);
    if (folder.starts_with('/')) folder.remove_prefix(1);
    return std::string(folder);
}

}  // namespace copy
