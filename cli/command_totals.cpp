// trackferry totals: the totals line the window shows for a list.
#include <filesystem>

#include "arguments.h"
#include "command.h"
#include "json_output.h"
#include "list_option.h"
#include "stream_error_reporter.h"
#include "tracklist/totals.h"

namespace cli {
namespace {

int run_totals(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --list and --app-dir take values, while --json is a bare flag.
    const Arguments parsed = parse_arguments(args, {"--list", "--app-dir"}, {"--json"});
    const std::filesystem::path app_dir = app_dir_option(parsed);
    // value_or turns an absent playlist into an empty list.
    std::vector<std::string> entries = list_option(parsed, app_dir, err).value_or(std::vector<std::string>());
    // Playlist entries come first and the ENTRY arguments are appended after them unchanged.
    entries.insert(entries.end(), parsed.positional.begin(), parsed.positional.end());

    StreamErrorReporter errors(err);
    const tracklist::ListTotals totals = *tracklist::compute_totals(entries, errors);
    const tracklist::NumberFormat english;
    // The song count is the number of entries, including ones that name no file.
    const auto songs = static_cast<std::int32_t>(entries.size());
    // The JSON branch returns after its single line, so the text lines are never mixed into it.
    if (parsed.has("--json")) {
        out << json_line({{"songs", songs},
                          {"size_bytes", totals.size_total},
                          {"size_text", json_text(tracklist::size_text(totals.size_total, english))},
                          {"playtime_seconds", totals.playtime_total},
                          {"playtime_text", json_text(tracklist::playtime_text(totals.playtime_total))}});
        return exit_done;
    }
    out << tracklist::song_count_text(app_dir, songs) << "\n"
        << tracklist::complete_size_text(totals.size_total, english) << "\n";
    // The playtime line is left out when its text comes back empty.
    if (const std::string playtime = tracklist::complete_playtime_text(totals.playtime_total);
        !playtime.empty())
        out << playtime << "\n";
    return exit_done;
}

const Command totals_command{
    "totals", "print the count, size and playtime line of a list",
    "Usage: trackferry totals [--json] [--app-dir DIR] [--list PLAYLIST] [ENTRY...]\n"
    "Makes a list of the entries PLAYLIST adds (read as \"A&dd Playlist\" reads it),\n"
    "followed by the ENTRY arguments as they are, and prints what the window's\n"
    "totals line shows for it: the song count, the complete size and, when it is\n"
    "above 0, the complete playtime, one per line, with English separators. Every\n"
    "file is read anew: sizes from the directory, playtimes from the MP3 files.\n"
    "With --json, prints one object: \"songs\", \"size_bytes\", \"size_text\",\n"
    "\"playtime_seconds\" and \"playtime_text\" (minutes:seconds).\n"
    "DIR holds language.lng and HTML.ini (default: this program's folder).\n"
    "Exit code 0 when the totals were printed (an entry that names no file counts\n"
    "with size 0), 3 when PLAYLIST cannot be read or DIR is no folder, 2 for bad\n"
    "arguments. Messages the window would show go to standard error, one per line.\n",
    run_totals};
const RegisterCommand registered{totals_command};

}  // namespace
}  // namespace cli
