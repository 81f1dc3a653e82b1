#include "collect_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "file_mask.h"
#include "folder_identity.h"
#include "name_order.h"

namespace {

struct FolderEntries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

FolderEntries read_folder(const std::string& folder) {
    FolderEntries entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A link counts as what it points at; a broken link is not a folder.
        std::error_code type_ec;
        if (it->is_directory(type_ec))
            entries.folders.push_back(std::move(name));
        else
            entries.files.push_back(std::move(name));
    }
    const auto by_name = [](const std::string& a, const std::string& b) { return name_comes_before(a, b); };
    std::sort(entries.files.begin(), entries.files.end(), by_name);
    std::sort(entries.folders.begin(), entries.folders.end(), by_name);
    return entries;
}

// `entered` holds the folders on the way down to this one: a link back to any
// of them would repeat the tree without end, so such a folder is not entered.
void collect_from(std::string folder, const std::string& mask, std::vector<std::string>& list, bool recursive,
                  std::vector<FolderIdentity>& entered) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const FolderEntries entries = read_folder(folder);
    for (const std::string& name : entries.files)
        if (matches_mask(name, mask)) list.push_back(folder + name);
    if (!recursive) return;
    for (const std::string& name : entries.folders) {
        if (name.front() == '.') continue;
        const std::string subfolder = folder + name;
        const auto identity = folder_identity(subfolder);
        if (!identity || std::find(entered.begin(), entered.end(), *identity) != entered.end()) continue;
        entered.push_back(*identity);
        collect_from(subfolder, mask, list, true, entered);
        entered.pop_back();
    }
}

}  // namespace

void collect_files(std::string folder, const std::string& mask, std::vector<std::string>& list,
                   bool recursive) {
    std::vector<FolderIdentity> entered;
    if (const auto identity = folder_identity(folder)) entered.push_back(*identity);
    collect_from(std::move(folder), mask, list, recursive, entered);
}
