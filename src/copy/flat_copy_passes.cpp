// The passes that put every copy flat into the target.
#include "copy/copy_passes.h"
#include "copy/numbered_name.h"

namespace copy {

using playlists::entry_file_name;
using playlists::WrittenFormat;

CopyPlan plan_copy_all(const ListSnapshot& list, const std::string& target,
                       const PlanSettings& settings) {
    // Every entry is copied under its own file name, with album art asked for on each copy.
    PlanBuilder builder(target, list.entries.size(), settings);
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        builder.add_copy(i, list.entries[i], entry_file_name(list.entries[i])).album_art = true;
    return builder.finish();
}

CopyPlan plan_playlist_pass(const ListSnapshot& list, const std::string& target,
                            const PlaylistChoice& playlist, bool playlist_only,
                            const playlists::TCharToEntityTranslator* unicode,
                            const PlanSettings& settings) {
    // When only the playlist is written the builder gets an empty target: there are no copies to
    // place.
    PlanBuilder builder(playlist_only ? std::string() : target, list.entries.size(), settings);
    // Only a WPL playlist is given the Unicode translator; other formats are written without one.
    const auto* translator = playlist.format == WrittenFormat::Wpl ? unicode : nullptr;
    builder.write_playlist(
        PlannedPlaylist{
            .path = playlists::with_written_extension(playlist.path, playlist.format),
            .format = playlist.format,
            .full_header = true,
            .register_recent = true,
        },
        translator);
    if (playlist_only) {
        const auto lines = playlists::playlist_only_lines(list.entries, playlist.format, translator);
        // lines is indexed by entry position, one line per entry, each added without a copy.
        for (std::size_t i = 0; i < list.entries.size(); ++i) builder.add_line(i, list.entries[i], lines[i]);
        return builder.finish();
    }
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        PlannedEntry& entry = builder.add_copy(i, list.entries[i], entry_file_name(list.entries[i]));
        // Unlike plan_copy_all these copies set counter, and ask for album art only with a WPL
        // playlist.
        entry.counter = true;
        entry.album_art = playlist.format == WrittenFormat::Wpl;
    }
    return builder.finish();
}

CopyPlan plan_export_selected(const ListSnapshot& list, const std::string& target,
                              const PlaylistChoice& playlist, const PlanSettings& settings) {
    // The builder also gets the selection's size besides the list's.
    PlanBuilder builder(target, list.entries.size(), settings, list.selected.size());
    // A shorter header than the playlist pass writes, and register_recent stays at its default.
    builder.write_playlist(PlannedPlaylist{
        .path = playlists::with_written_extension(playlist.path, playlist.format),
        .format = playlist.format,
        .full_header = false,
    });
    for (const std::size_t i : list.selected) {
        // Selected indexes past the end of the list are skipped, not reported.
        if (i >= list.entries.size()) continue;
        builder.add_copy(i, list.entries[i], entry_file_name(list.entries[i])).counter = true;
    }
    return builder.finish();
}

CopyPlan plan_numbered_copy(const ListSnapshot& list, const std::string& target,
                            const PlanSettings& settings) {
    PlanBuilder builder(target, list.entries.size(), settings);
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i)
        builder.add_copy(i, list.entries[i], numbered_name(list.entries[i], i + 1, count)).counter = true;
    return builder.finish();
}

}  // namespace copy
