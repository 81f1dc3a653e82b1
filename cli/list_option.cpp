/*
 * Reads a playlist through the shared playlist loader, prints each message it produced to the
 * error stream, and turns a std::system_error while reading into a CommandFailure naming the
 * playlist and the console's wording of the cause. list_option applies read_list to the --list
 * value only when that option is present.
 */
#include "list_option.h"

#include <system_error>

#include "command.h"
#include "console_messages.h"
#include "file_problem.h"

namespace cli {

playlists::LoadedPlaylist read_list(const std::filesystem::path& playlist, const std::filesystem::path& app_dir,
                                    std::ostream& err) {
    try {
        playlists::LoadedPlaylist loaded = playlists::read_playlist(playlists::playlist_request(playlist, app_dir));
        for (const playlists::PlaylistMessage& message : loaded.result.messages) print_message(err, message.text);
        return loaded;
    } catch (const std::system_error& failure) {
        // CommandFailure is not caught here; main prints its text and ends with exit_failed.
        throw CommandFailure("cannot read the playlist " + playlist.string() + ": " +
                             file_problem_text(failure.code()));
    }
}

std::optional<std::vector<std::string>> list_option(const Arguments& parsed, const std::filesystem::path& app_dir,
                                                    std::ostream& err) {
    const auto list = parsed.options.find("--list");
    if (list == parsed.options.end()) return std::nullopt;
    return read_list(list->second, app_dir, err).result.entries;
}

}  // namespace cli
