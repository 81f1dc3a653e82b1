// trackferry scan: the files "Audio files (Complete folder incl. subfolder)" adds.
#include <sstream>

#include "arguments.h"
#include "command.h"
#include "tracklist/folder_scan.h"

namespace cli {
namespace {

// Splits TYPES at commas and switches on the matching flag for each name. Names are compared
// exactly: case-sensitive and with no trimming, so "mp3, wav" fails on " wav".
tracklist::ScanFilter filter_of(const std::string& types) {
    tracklist::ScanFilter filter;
    std::istringstream words(types);
    std::string type;
    bool any = false;
    // std::getline yields an empty piece for ",mp3" or "mp3,,wav", and that piece fails the
    // lookup. A single trailing comma ("mp3,") yields no empty last piece and is accepted.
    while (std::getline(words, type, ',')) {
        bool* choice = type == "mp3"    ? &filter.mp3
                       : type == "wav"  ? &filter.wav
                       : type == "ogg"  ? &filter.ogg
                       : type == "midi" ? &filter.midi
                       : type == "wma"  ? &filter.wma
                       : type == "flac" ? &filter.flac
                       : type == "opus" ? &filter.opus
                       : type == "m4a"  ? &filter.m4a
                                        : nullptr;
        if (choice == nullptr)
            throw UsageError("unknown file type '" + type + "' (mp3, wav, ogg, midi, wma, flac, opus, m4a)");
        *choice = any = true;
    }
    // "--only" with an empty value gives no piece at all, so any stays false.
    if (!any) throw UsageError("--only needs at least one file type");
    return filter;
}

int run_scan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--only"}, {});
    if (parsed.positional.size() != 1) throw UsageError("expected one FOLDER");
    // Without --only every file counts. filter_of returns a fresh ScanFilter, so with --only,
    // all_files keeps ScanFilter's default value.
    tracklist::ScanFilter filter{.all_files = true};
    if (auto only = parsed.options.find("--only"); only != parsed.options.end())
        filter = filter_of(only->second);

    const std::string& folder = parsed.positional.front();
    const tracklist::ScanResult found = tracklist::scan_folder(folder, filter, true);
    // A folder that cannot be searched prints no paths and returns exit_failed.
    if (!found.folder_readable) {
        err << "trackferry scan: cannot search the folder " << folder << "\n";
        return exit_failed;
    }
    // Paths are printed in the order scan_folder returns them, one per line.
    for (const std::string& path : found.paths) out << path << "\n";
    return exit_done;
}

const Command scan_command{"scan", "print the files a folder adds to the track list",
                           "Usage: trackferry scan FOLDER [--only TYPES]\n"
                           "Searches FOLDER and its subfolders the way \"Audio files (Complete folder incl.\n"
                           "subfolder)\" does and prints the paths it would append, one per line, in the\n"
                           "same order: each folder's files first (by name, without regard to case, hidden\n"
                           "files included), then each subfolder's tree in turn. Folders whose names start\n"
                           "with \".\" are not entered, and a link back to a folder above is not followed.\n"
                           "Without --only every file is printed. TYPES is a comma-separated list of mp3,\n"
                           "wav, ogg, midi, wma, flac, opus and m4a: only files with those extensions (any\n"
                           "letter case) are printed; midi means \".midi\" only, not \".mid\".\n"
                           "Exit code 0 when FOLDER was searched, 3 when it cannot be searched (missing,\n"
                           "not a folder, not readable), 2 for bad arguments.\n",
                           run_scan};
const RegisterCommand registered{scan_command};

}  // namespace
}  // namespace cli
