#pragma once
// The folder command's search: every file of a folder tree that passes the
// file-type filter, in the order the command appends them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tracklist {

// The file types of the filter window. With `all_files` every file counts;
// otherwise a file counts when its extension (from the last ".", in capitals)
// is one whose choice is on. ".midi" is only ".MIDI": a ".mid" file is no match.
struct ScanFilter {
    bool all_files = false;
    bool mp3 = false;
    bool wav = false;
    bool ogg = false;
    bool midi = false;
    bool wma = false;
    bool flac = false;
    bool opus = false;
    bool m4a = false;

    bool accepts(const std::string& name) const;
};

// Told with the number of files found so far as the search goes on; false
// stops the search.
using ScanProgress = std::function<bool(std::size_t found)>;

struct ScanResult {
    std::vector<std::string> paths;  // folder + "/" + name, in collection order
    bool folder_readable = false;    // the folder itself could be searched
    bool stopped = false;            // the progress callback stopped it; `paths` is incomplete
};

// Collects the files of `folder` first (hidden ones too), each folder's entries
// in name order, then, with `recurse`, each subfolder's tree in turn, depth
// first. Hidden folders (names starting with ".") are not entered, and a
// folder reached again through a link on the way down is not entered again,
// so a link loop ends. A folder that cannot be searched contributes nothing.
ScanResult scan_folder(std::string folder, const ScanFilter& filter, bool recurse,
                       const ScanProgress& progress = {});

}  // namespace tracklist
