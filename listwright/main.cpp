// listwright: writes an M3U playlist of the files in one folder (optionally with
// all its subfolders) that match a file mask, into "playlist.m3u" beside itself
// (in the current directory when its own folder is not writable).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "arguments.h"
#include "collect_files.h"
#include "playlist_file.h"
#include "program_folder.h"
#include "usage.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "listwright: %s\n", message.c_str());
    return 1;
}

int run(const std::vector<std::string>& words) {
    if (words.empty() || asks_for_usage(words)) print_usage();
    const Arguments arguments = read_arguments(words);
    std::vector<std::string> list;
    collect_files(arguments.folder, arguments.mask, list, arguments.recursive);

    const auto folder = program_folder();
    if (!folder) return fail("cannot find the folder of the program, so playlist.m3u is not written");
    const std::string playlist =
        playlist_folder(*folder, std::filesystem::current_path().string()) + "/playlist.m3u";
    if (const std::string error = write_playlist(playlist, list); !error.empty())
        return fail("cannot write " + playlist + ": " + error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
