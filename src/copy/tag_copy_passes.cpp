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
        if (i < tag_values.size() && !tag_values[i].empty()) builder.place_in_folder(entry, tag_values[i], false);
    }
    return std::move(builder.plan());
}

CopyPlan plan_advanced_copy(const ListSnapshot& list, const AdvancedChoice& choice,
                            const std::vector<std::string>& albums) {
    const std::size_t count = list.entries.size();
    PlanBuilder builder(choice.target, count);
    if (!choice.playlist_name.empty())
        builder.plan().playlist = PlannedPlaylist{.path = path_in(choice.target, choice.playlist_name), .optional = true};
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
            builder.place_in_folder(entry, albums[i], false);
        }
    }
    return std::move(builder.plan());
}

}  // namespace copy
