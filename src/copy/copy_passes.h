#pragma once
// The plans of the copy commands. Each takes the snapshot of the list, what
// the user chose and the rules of the target, and writes nothing (it only
// looks at what the target already holds). A playlist's lines lead from its
// own folder to the files the pass makes for its entries.

#include <string>
#include <string_view>
#include <vector>

#include "copy/copy_plan.h"
#include "playlists/char_to_entity_translator.h"

namespace copy {

// A playlist as chosen in the save dialog: the format follows the filter, not
// the extension typed.
struct PlaylistChoice {
    std::string path;
    playlists::WrittenFormat format = playlists::WrittenFormat::M3u;
};

// "&Copy files from playlist": every entry flat into the target, with the
// album art beside it.
CopyPlan plan_copy_all(const ListSnapshot& list, const std::string& target,
                       const PlanSettings& settings);

// "C&opy files && playlist" and, with `playlist_only`, "Copy playlist only":
// a full M3U or WPL (extension rule, offered to the recent list). Copies go
// flat into the target under their file names; a playlist alone lists the
// full paths. `unicode` is the translator of the
// Unicode WPL form, null for the plain form.
CopyPlan plan_playlist_pass(const ListSnapshot& list, const std::string& target,
                            const PlaylistChoice& playlist, bool playlist_only,
                            const playlists::TCharToEntityTranslator* unicode,
                            const PlanSettings& settings);

// "&Export selected files only": the selected entries flat into the target,
// with a short M3U or a plain WPL.
CopyPlan plan_export_selected(const ListSnapshot& list, const std::string& target,
                              const PlaylistChoice& playlist, const PlanSettings& settings);

// "Copy via Album/Artist/Genre": each entry into target/<its tag value>
// (one level; the value becomes a folder as tag_folder says, so a "\" in it
// names a nested folder whose parent must exist), or flat when the value is
// empty; target/playlist.m3u points at the copies; entries whose folder cannot
// be made go flat and into error.txt. `tag_values` holds one value per entry.
CopyPlan plan_tag_copy(const ListSnapshot& list, const std::string& target,
                       const std::vector<std::string>& tag_values, const PlanSettings& settings);

enum class AdvancedLayout { KeepStructure = 0, Flat = 1, AlbumFolders = 2 };

struct AdvancedChoice {
    std::string target;
    std::string playlist_name;  // in the target, as typed (see is_playlist_name_in_target); empty: no playlist
    bool number_all_files = false;
    AdvancedLayout layout = AdvancedLayout::Flat;
};

// "Advanced copy". `albums` holds one album per entry (only the album-folder
// layout reads it, as tag_folder says). A playlist in a folder inside the
// target gets that folder made with every missing level, and its lines lead
// back from there ("../Pop/a.mp3").
CopyPlan plan_advanced_copy(const ListSnapshot& list, const AdvancedChoice& choice,
                            const std::vector<std::string>& albums, const PlanSettings& settings);

// Whether Advanced copy's playlist name names a file inside the target:
// "mix.m3u" and "Playlists/mix.m3u" do; an absolute name, a ".." part or an
// empty part does not. The front ends refuse such a name, with the text
// below, before anything is planned.
bool is_playlist_name_in_target(std::string_view name);
std::string refused_playlist_name_text(std::string_view name);

// "To number serially (NO Playlist)": every entry flat under its numbered name.
CopyPlan plan_numbered_copy(const ListSnapshot& list, const std::string& target,
                            const PlanSettings& settings);

}  // namespace copy
