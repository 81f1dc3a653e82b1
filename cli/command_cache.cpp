// trackferry cache: the converted copies kept for devices that play only MP3.
#include "arguments.h"
#include "audio/cache_folders.h"
#include "audio/conversion_cache.h"
#include "command.h"
#include "json_output.h"
#include "platform/user_files.h"

namespace cli {
namespace {

int run_cache(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {}, {"--clear", "--json"});
    if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional.front());
    // The folder comes from the user's cache directory. An empty path means no cache directory
    // could be found, and the command fails before reading or removing anything.
    const audio::ConversionCache cache(audio::cache_folders_in(platform::user_cache_dir()).conversions);
    if (cache.folder().empty())
        throw CommandFailure("no cache folder: neither XDG_CACHE_HOME nor HOME is set");
    if (parsed.has("--clear")) {
        // If the clear fails, the command returns exit_failed and prints no figures. The
        // symbolic-link error code gets its own wording because the clear removes nothing in that
        // case, and the message should say so rather than give the generic text of the error.
        if (const std::error_code error = cache.clear()) {
            err << "trackferry: " << cache.folder().string() << ": "
                << (error == std::errc::too_many_symbolic_link_levels
                        ? "it or the folder holding it is a symbolic link; nothing was removed"
                        : error.message())
                << "\n";
            return exit_failed;
        }
    }
    // The figures are read after the optional clear, so with --clear they show what is left in the
    // folder, not what was removed.
    const audio::ConversionCache::Figures figures = cache.figures();
    if (parsed.has("--json")) {
        // The limit reported is the constant default_limit, the same in both output forms. It is
        // not measured from the folder, unlike files and bytes.
        out << json_line({{"folder", json_text(cache.folder().string())},
                          {"files", figures.files},
                          {"bytes", figures.bytes},
                          {"limit", audio::ConversionCache::default_limit}});
    } else {
        out << cache.folder().string() << "\n"
            << figures.files << " converted copies, " << figures.bytes << " bytes (at most "
            << audio::ConversionCache::default_limit << ")\n";
    }
    return exit_done;
}

// The help text here is the only place that describes the file names clear() touches and the exit
// codes. A change to clearing or to the exit codes must be matched in this text.
const Command cache_command{"cache", "show or clear the converted copies kept for devices",
                            "Usage: trackferry cache [--clear] [--json]\n"
                            "Songs a device does not play (see trackferry profiles: Plays, ConvertTo) are\n"
                            "converted to MP3 as they are copied, and the converted copies are kept in the\n"
                            "user's cache folder ($XDG_CACHE_HOME/zumarotrackferry/converted, else\n"
                            "~/.cache/zumarotrackferry/converted), so that a song is converted once. The\n"
                            "copies used longest ago go once the folder holds more than 4 GiB.\n"
                            "Prints the folder, the number of converted copies and their bytes; with\n"
                            "--json one object: folder, files, bytes, limit. --clear removes every\n"
                            "converted copy first (the next copies convert again): only the cache's own\n"
                            "files (16 hex digits, .mp3 or .made), never another file put there, and\n"
                            "nothing when the folder or the one holding it is a symbolic link.\n"
                            "A converted copy is used only while it has the size and the length recorded\n"
                            "when it was made; a damaged one is converted again.\n"
                            "Exit code 3 when there is no cache folder or it cannot be cleared (also when\n"
                            "it is a link), 2 for bad arguments.\n",
                            run_cache};
// This object is defined at namespace scope, so constructing it when the program starts is what
// registers cache_command. Nothing in this file calls run_cache directly.
const RegisterCommand registered{cache_command};

}  // namespace
}  // namespace cli
