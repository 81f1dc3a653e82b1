/*
 * Runs the folder command's search over one folder tree. scan_folder builds a one-shot FolderScan
 * that holds the filter, the recurse flag, the progress callback, the growing result and the
 * identities of the folders on the current path. scan lists a folder, keeps the files the filter
 * accepts, then descends into each subfolder. go_on is asked after each listing and after each
 * file, and a stop unwinds every level. accepts compares a name's capitalised extension with the
 * filter's flags.
 */
#include "tracklist/folder_scan.h"

#include <algorithm>

#include "platform/folder_listing.h"

namespace tracklist {
namespace {

// Takes the text from the last '.' to the end and raises only ASCII a–z, so "song.Mp3" gives
// ".MP3" and "a.tar.gz" gives ".GZ"; a name without a dot gives an empty text, which matches no
// type.
std::string extension_in_capitals(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return extension;
}

class FolderScan {
public:
    FolderScan(const ScanFilter& filter, bool recurse, const ScanProgress& progress)
        : filter_(filter), recurse_(recurse), progress_(progress) {}

    ScanResult run(std::string folder) {
        // The start folder is on the path too, so a link back to it is not followed; when its
        // identity cannot be read, nothing is pushed.
        if (const auto identity = platform::folder_identity(folder)) entered_.push_back(*identity);
        result_.folder_readable = scan(std::move(folder));
        // result_ is moved out, so run is meant to be called once per FolderScan.
        return std::move(result_);
    }

private:
    // False when the folder could not be searched.
    bool scan(std::string folder) {
        // Makes sure that folder + name always has a '/' between them.
        if (folder.empty() || folder.back() != '/') folder += '/';
        const platform::FolderListing listing = platform::list_folder(folder);
        // A stop still reports whether this folder was readable.
        if (!go_on()) return listing.readable;
        for (const std::string& name : listing.files) {
            if (filter_.accepts(name)) result_.paths.push_back(folder + name);
            if (!go_on()) return listing.readable;
        }
        if (!recurse_) return listing.readable;
        for (const std::string& name : listing.folders) {
            // This skips every dot name, including "." and ".." if the listing gives them.
            if (name.front() == '.') continue;  // hidden
            const std::string subfolder = folder + name;
            const auto identity = platform::folder_identity(subfolder);
            // Only the folders on the current path are checked, because each one is popped after
            // its subtree. The same folder reached from two separate branches is therefore
            // searched each time. A subfolder whose identity cannot be read is skipped.
            if (!identity || std::find(entered_.begin(), entered_.end(), *identity) != entered_.end())
                continue;
            entered_.push_back(*identity);
            // Whether the subfolder was readable is ignored: it simply adds no paths.
            scan(subfolder);
            entered_.pop_back();
            if (result_.stopped) break;
        }
        return listing.readable;
    }

    // Asks the progress callback whether to go on; remembers a stop.
    bool go_on() {
        // Once stopped, the callback is not asked again; with no callback the search never stops.
        if (!result_.stopped && progress_ && !progress_(result_.paths.size())) result_.stopped = true;
        return !result_.stopped;
    }

    // filter_ and progress_ are references, so they must outlive the scan; scan_folder keeps them
    // alive for the whole call.
    const ScanFilter& filter_;
    bool recurse_;
    const ScanProgress& progress_;
    ScanResult result_;
    // The folders on the way down to the current one.
    std::vector<platform::FolderIdentity> entered_;
};

}  // namespace

bool ScanFilter::accepts(const std::string& name) const {
    if (all_files) return true;
    const std::string extension = extension_in_capitals(name);
    return (extension == ".MP3" && mp3) || (extension == ".WAV" && wav) || (extension == ".OGG" && ogg) ||
           (extension == ".MIDI" && midi) || (extension == ".WMA" && wma) || (extension == ".FLAC" && flac) ||
           (extension == ".OPUS" && opus) || (extension == ".M4A" && m4a);
}

ScanResult scan_folder(std::string folder, const ScanFilter& filter, bool recurse,
                       const ScanProgress& progress) {
    return FolderScan(filter, recurse, progress).run(std::move(folder));
}

}  // namespace tracklist
