#pragma once
// A folder's entries as the file system holds them, and moving them about
// without ever replacing one.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// The names in `folder` in the order the file system lists them (on FAT and
// exFAT through the kernel, the order of the medium), "." and ".." left out.
// Nothing when the folder cannot be read.
std::vector<std::string> listed_entries(const std::filesystem::path& folder);

// Renames `from` to `to` when nothing of that name exists, else fails with
// file_exists. Some file systems (FUSE ones, some FAT drivers) refuse the
// kernel's flag for it: there the check comes first, which leaves only a
// tiny window in which an entry appearing meanwhile could be replaced.
std::error_code rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The same for `from` in the opened folder `from_folder` and `to` in
// `to_folder` (AT_FDCWD: relative to the current folder, as above).
std::error_code rename_without_replacing_at(int from_folder, const char* from, int to_folder, const char* to);

// Gives a folder or file on a FAT file system the hidden attribute, so that
// Windows and devices pass it by as Linux passes by a name starting with ".";
// elsewhere (exFAT has no way to set it from here) nothing happens.
void mark_hidden(const std::filesystem::path& path);

}  // namespace platform
