// trackferry text: what the program would show for a catalogue text.
#include <filesystem>

#include "texts/language_catalogue.h"
#include "arguments.h"
#include "command.h"

namespace cli {
namespace {

int run_text(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    // --app-dir takes a value, and no flags are defined.
    const Arguments parsed = parse_arguments(args, {"--app-dir"}, {});
    // The positionals are SECTION, KEY and an optional DEFAULT.
    if (parsed.positional.size() < 2 || parsed.positional.size() > 3)
        throw UsageError("expected SECTION KEY [DEFAULT]");
    const std::filesystem::path app_dir = app_dir_option(parsed);
    // A missing DEFAULT becomes an empty string, so a missing text prints as an empty line.
    const std::string default_text = parsed.positional.size() == 3 ? parsed.positional[2] : std::string();
    // The text comes from DIR/language.lng, falling back to default_text, and is always followed
    // by a newline.
    out << texts::language_text(app_dir, parsed.positional[0], parsed.positional[1], default_text) << "\n";
    return exit_done;
}

const Command text_command{
    "text",
    "print a text of the language catalogue",
    "Usage: trackferry text SECTION KEY [DEFAULT] [--app-dir DIR]\n"
    "Prints the text the program shows for KEY in SECTION of DIR/language.lng\n"
    "(DIR defaults to this program's folder), or DEFAULT when the file, the\n"
    "section or the key is missing. Exit code 0 when a text was printed, 3 when\n"
    "DIR is no folder, 2 for bad arguments.\n",
    run_text};
const RegisterCommand registered{text_command};

}  // namespace
}  // namespace cli
