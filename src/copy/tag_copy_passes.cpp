// The passes that sort copies into folders named after a tag or rebuilt from
// the source folders.
#include "copy/copy_passes.h"
#include "copy/numbered_name.h"
#include "copy/target_paths.h"

namespace copy {

using playlists::entry_file_name;

CopyPlan plan_tag_copy(const ListSnapshot& list, const std::string& target, const std::vector<std::string>& tag_values) {
    PlanBuilder builder(target, list.entries.size());
    builder.plan().playlist = PlannedPlaylist{.path = path_in(target, "playlist.m3u")};
    builder.plan().writes_error_list = true;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        PlannedEntry& entry = builder.add_entry(i, list.entries[i], entry_file_name(list.entries[i]));
        entry.counter = true;
        entry.album_art = true;
        if (i < tag_values.size() && !tag_values[i].empty())
            builder.place_in_folder(entry, tag_folder(tag_values[i]), false);
    }
    return std::move(builder.plan());
}

CopyPlan plan_advanced_copy(const ListSnapshot& list, const AdvancedChoice& choice,
                            const std::vector<std::string>& albums) {
    const std::size_t count = list.entries.size();
    PlanBuilder builder(choice.target, count);
    // The front ends refuse a name that leads out of the target; should one
    // come here all the same, no playlist is written.
    const bool with_playlist = is_playlist_name_in_target(choice.playlist_name);
    const std::string playlist_folder = with_playlist ? rebuilt_folder(choice.playlist_name) : std::string();
    if (with_playlist) {
        builder.plan().playlist = PlannedPlaylist{.path = path_in(choice.target, choice.playlist_name), .optional = true};
        builder.lines_from(playlist_folder);
    }
    builder.plan().writes_error_list = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& source = list.entries[i];
        const std::string name =
            choice.number_all_files ? numbered_name(source, i + 1, count) : std::string(entry_file_name(source));
        PlannedEntry& entry = builder.add_entry(i, source, name);
        entry.counter = true;
        entry.album_art = true;
        if (choice.layout == AdvancedLayout::KeepStructure) {
            if (const std::string folder = rebuilt_folder(source); !folder.empty())
                builder.place_in_folder(entry, folder, true);
        } else if (choice.layout == AdvancedLayout::AlbumFolders && i < albums.size() && !albums[i].empty()) {
            builder.place_in_folder(entry, tag_folder(albums[i]), false);
        }
    }
    // Planned after the entries' folders, so that an album folder of the same
    // name is still made one level deep and its failure still counts.
    if (!playlist_folder.empty()) builder.add_folder({path_in(choice.target, playlist_folder), true});
    return std::move(builder.plan());
}

bool is_playlist_name_in_target(std::string_view name) {
    return stays_inside(name) && is_file_name(entry_file_name(name));
}

std::string refused_playlist_name_text(std::string_view name) {
    return "The playlist name must name a file inside the target folder (no \"..\", not absolute): " +
           std::string(name);
}

}  // namespace copy
