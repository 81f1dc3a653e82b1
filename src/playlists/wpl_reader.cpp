#include "playlists/wpl_reader.h"

#include <mutex>

#include "platform/code_pages.h"
#include "playlists/entry_paths.h"
#include "playlists/playlist_file.h"
#include "playlists/text_lines.h"

namespace playlists {
namespace {

constexpr std::string_view media_start = "<media src=\"";
constexpr std::string_view element_end = "\"/>";
constexpr std::string_view track_id = "tid=\"{";
constexpr std::string_view content_id = "cid=\"{";

// One past the src's last character when it ends before the attribute at
// `marker`: the closing quote and a space stand between them.
std::size_t end_before_attribute(std::size_t marker) {
    return marker < 2 ? 0 : marker - 2;
}

}  // namespace

std::string_view wpl_media_source(std::string_view line) {
    const std::size_t media = line.find(media_start);
    if (media == std::string_view::npos) return {};
    const std::size_t start = media + media_start.size();
    std::size_t end;
    if (const std::size_t cid = line.find(content_id); cid != std::string_view::npos) {
        end = end_before_attribute(cid);
    } else if (const std::size_t tid = line.find(track_id); tid != std::string_view::npos) {
        end = end_before_attribute(tid);
    } else if (const std::size_t close = line.find(element_end); close != std::string_view::npos) {
        end = close;
    } else {
        return {};
    }
    if (end <= start) return {};
    return line.substr(start, end - start);
}

PlaylistReadResult read_wpl_text(std::string_view text, const std::filesystem::path& playlist_folder,
                                 const TEntityToCharTranslator& translator) {
    PlaylistReadResult result;
    TextLines lines(text);
    while (auto line = lines.next()) {
        const std::string src = translator.Translate(wpl_media_source(*line));
        if (!platform::is_valid_utf8(src)) continue;
        // A Linux name may hold a "\" of its own: the entry as it stands comes first.
        const std::string entry =
            names_existing_file(src, playlist_folder) ? src : backslashes_to_slashes(src);
        if (!names_existing_file(entry, playlist_folder)) continue;
        result.entries.push_back(resolve_relative_entry(entry, playlist_folder));
    }
    return result;
}

PlaylistReadResult read_wpl_playlist(const PlaylistReadRequest& request) {
    // The program has one reading translator for its whole run: it reads its
    // dictionary once, and keeps it when the file later goes missing.
    static TEntityToCharTranslator translator;
    static std::mutex translator_mutex;

    PlaylistReadResult result;
    const std::filesystem::path dictionary = request.app_dir / "HTML.ini";
    if (!names_existing_file(dictionary.string(), request.app_dir))
        result.messages.push_back(
            {.kind = PlaylistMessage::Kind::Plain, .text = "HTML.INI not found", .caption = {}});

    const std::string text = read_playlist_file(request.playlist);
    std::lock_guard lock(translator_mutex);
    translator.SetDictionaryFile(dictionary.string());
    result.entries = read_wpl_text(text, request.base_folder, translator).entries;
    return result;
}

}  // namespace playlists
