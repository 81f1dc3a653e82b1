#pragma once
// Every file below a folder with its bytes, found without following a link
// (a link is listed with the path it holds): what a test compares before and
// after something that must lose nothing.

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "temp_dir.h"

namespace testing_support {

// Relative path -> bytes (for a link: "-> " and where it leads).
inline std::map<std::string, std::string> files_below(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(folder).string();
        const fs::file_type type = it->symlink_status(ec).type();
        if (type == fs::file_type::symlink)
            files[relative] = "-> " + fs::read_symlink(it->path(), ec).string();
        if (type == fs::file_type::regular) files[relative] = read_file(it->path());
    }
    return files;
}

}  // namespace testing_support
