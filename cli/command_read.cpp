// trackferry read: what "A&dd Playlist" would append for a playlist.
#include <filesystem>

#include "arguments.h"
#include "command.h"
#include "platform/code_pages.h"
#include "platform/executable_path.h"
#include "playlists/playlist_detection.h"

namespace cli {
namespace {

// A JSON string. Entries are bytes; bytes that are not UTF-8 (a decoded
// iTunes location can hold any) become U+FFFD so the output stays valid JSON.
std::string json_string(std::string_view bytes) {
    const std::string text =
        platform::is_valid_utf8(bytes) ? std::string(bytes) : platform::to_utf8(bytes, "UTF-8");
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + json_string(items[i]);
    return out + "]";
}

int run_read(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--app-dir"}, {"--json"});
    if (parsed.positional.size() != 1) throw UsageError("expected one PLAYLIST");
    std::filesystem::path app_dir = platform::executable_path().parent_path();
    if (auto it = parsed.options.find("--app-dir"); it != parsed.options.end()) {
        app_dir = it->second;
        if (!std::filesystem::is_directory(app_dir)) throw UsageError("no such folder: " + it->second);
    }
    const playlists::LoadedPlaylist loaded =
        playlists::read_playlist(playlists::playlist_request(parsed.positional.front(), app_dir));

    for (const playlists::PlaylistMessage& message : loaded.result.messages) err << message.text << "\n";
    if (parsed.has("--json")) {
        out << "{\"format\":" << json_string(playlists::format_name(loaded.format))
            << ",\"entries\":" << json_array(loaded.result.entries)
            << ",\"missing_reported\":" << json_array(loaded.result.missing) << "}\n";
    } else {
        for (const std::string& entry : loaded.result.entries) out << entry << "\n";
    }
    return 0;
}

const Command read_command{"read", "print the entries a playlist adds to the track list",
                           "Usage: trackferry read [--json] [--app-dir DIR] PLAYLIST\n"
                           "Detects the playlist's format and reads it the way \"A&dd Playlist\" does,\n"
                           "then prints the entries it would append, one per line. Messages the program\n"
                           "would show (such as \"NOT a standard Winamp list\") go to standard error.\n"
                           "With --json, prints one object: \"format\" (m3u, pls, wpl, itunes, mpc, fpl,\n"
                           "or none when nothing is read), \"entries\", and \"missing_reported\" (the\n"
                           "entries whose files are missing, for the formats that list and report them).\n"
                           "Bytes that are not UTF-8 appear as U+FFFD there. DIR holds language.lng and\n"
                           "HTML.ini (default: this program's folder).\n",
                           run_read};
const RegisterCommand registered{read_command};

}  // namespace
}  // namespace cli
