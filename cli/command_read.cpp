// trackferry read: what "A&dd Playlist" would append for a playlist.
#include "arguments.h"
#include "command.h"
#include "json_output.h"
#include "list_option.h"

namespace cli {
namespace {

int run_read(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--app-dir"}, {"--json"});
    // Exactly one positional word is accepted. Zero or two raise UsageError before the playlist is
    // touched.
    if (parsed.positional.size() != 1) throw UsageError("expected one PLAYLIST");
    // read_list gets err, so messages it shows go to standard error while the entries go to out.
    // app_dir_option supplies the folder of language.lng and HTML.ini.
    const playlists::LoadedPlaylist loaded = read_list(parsed.positional.front(), app_dir_option(parsed), err);
    if (parsed.has("--json")) {
        // Texts go through json_text or json_texts, so the format name, the entries and the
        // missing list are encoded the same way.
        out << json_line({{"format", json_text(playlists::format_name(loaded.format))},
                          {"entries", json_texts(loaded.result.entries)},
                          {"missing_reported", json_texts(loaded.result.missing)}});
    } else {
        // The plain form prints only the entries; the missing list appears only in the JSON form.
        for (const std::string& entry : loaded.result.entries) out << entry << "\n";
    }
    // Whenever read_list returns, the result is exit_done, even if no entry was found.
    return exit_done;
}

const Command read_command{"read", "print the entries a playlist adds to the track list",
                           "Usage: trackferry read [--json] [--app-dir DIR] PLAYLIST\n"
                           "Detects the playlist's format and reads it the way \"A&dd Playlist\" does,\n"
                           "then prints the entries it would append, one per line. Messages the program\n"
                           "would show (such as \"NOT a standard Winamp list\") go to standard error, one\n"
                           "per line.\n"
                           "With --json, prints one object: \"format\" (m3u, pls, wpl, itunes, mpc, fpl,\n"
                           "or none when nothing is read), \"entries\", and \"missing_reported\" (the\n"
                           "entries whose files are missing, for the formats that list and report them).\n"
                           "A byte that is not part of UTF-8 appears there as \\udcXX (XX = the byte).\n"
                           "DIR holds language.lng and HTML.ini (default: this program's folder).\n"
                           "Exit code 0 when the playlist was read, 3 when PLAYLIST cannot be read or DIR\n"
                           "is no folder, 2 for bad arguments.\n",
                           run_read};
const RegisterCommand registered{read_command};

}  // namespace
}  // namespace cli
