// The passes that sort copies into folders named after a tag or rebuilt from
// the source folders.
#include "copy/copy_passes.h"
#include "copy/numbered_name.h"
#include "copy/target_paths.h"

namespace copy {

using playlists::entry_file_name;

CopyPlan plan_tag_copy(const ListSnapshot& list, const std::string& target,
                       const std::vector<std::string>& tag_values, const PlanSettings& settings) {
    PlanBuilder builder(target, list.entries.size(), settings);
    // The pass names this playlist itself, so it takes the device's extension; a name the user gives stays.
    builder.write_playlist(PlannedPlaylist{.path = path_in(target, "playlist" + settings.rules.playlist.extension)});
    builder.plan().writes_error_list = true;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const bool in_folder = i < tag_values.size() && !tag_values[i].empty();
        PlannedEntry& entry = builder.add_copy(i, list.entries[i], entry_file_name(list.entries[i]),
                                               in_folder ? tag_folder(tag_values[i]) : std::string());
        entry.counter = true;
        entry.album_art = true;
    }
    return builder.finish();
}

CopyPlan plan_advanced_copy(const ListSnapshot& list, const AdvancedChoice& choice,
                            const std::vector<std::string>& albums, const PlanSettings& settings) {
    const std::size_t count = list.entries.size();
    PlanBuilder builder(choice.target, count, settings);
    // The front ends refuse a name that leads out of the target; should one
    // come here all the same, no playlist is written.
    const bool with_playlist = is_playlist_name_in_target(choice.playlist_name);
    if (with_playlist) {
        builder.write_playlist(PlannedPlaylist{
            .path = path_in(choice.target, builder.made_name(choice.playlist_name)), .optional = true});
    }
    builder.plan().writes_error_list = true;
    const bool keep_structure = choice.layout == AdvancedLayout::KeepStructure;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& source = list.entries[i];
        const std::string name = choice.number_all_files ? numbered_name(source, i + 1, count)
                                                         : std::string(entry_file_name(source));
        std::string folder;
        if (keep_structure) {
            folder = rebuilt_folder(source);
        } else if (choice.layout == AdvancedLayout::AlbumFolders && i < albums.size() && !albums[i].empty()) {
            folder = tag_folder(albums[i]);
        }
        PlannedEntry& entry = builder.add_copy(i, source, name, folder, keep_structure);
        entry.counter = true;
        entry.album_art = true;
    }
    // Planned after the entries' folders, so that an album folder of the same
    // name is still made one level deep and its failure still counts.
    if (const std::string playlist_folder =
            with_playlist ? rebuilt_folder(choice.playlist_name) : std::string();
        !playlist_folder.empty())
        builder.add_folder(playlist_folder, true);
    return builder.finish();
}

bool is_playlist_name_in_target(std::string_view name) {
    return stays_inside(name) && is_file_name(entry_file_name(name));
}

std::string refused_playlist_name_text(std::string_view name) {
    return "The playlist name must name a file inside the target folder (no \"..\", not absolute): " +
           std::string(name);
}

}  // namespace copy
