#pragma once
// How a copy command ends for the user: one box through the Dialogs seam.
// Its first line says how the pass ended ("Copy is finished" only when
// nothing went wrong), the next what it did in numbers, then each problem
// and warning with the files it concerns, by name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "copy/copy_executor.h"
#include "copy/copy_verifier.h"
#include "devices/target_rules.h"
#include "seams/dialogs.h"

namespace copy {

// The fixed text told when a file was larger than the free space left.
inline constexpr std::string_view not_enough_space_text =
    "Not enough free space on the target. Insert new target or try again";

// "Copy is finished", or after a break "Break copy" (catalogue texts).
std::string end_text(const std::filesystem::path& app_dir, bool broken);

// "%d file must be copy in the root folder, see error.txt".
std::string error_list_text(std::size_t count);

// The copies that failed: the count, then up to ten of them with the reason;
// empty when there are none. (Every list of these texts names its first ten
// and then how many more there are.)
std::string failures_text(const CopyReport& report);

// A damaged song's reason and how much of it decoded: "<reason> (11.4 of
// 25.0 seconds decoded)", the seconds with one decimal after `decimal_separator`.
std::string damage_text(const Damage& damage, std::string_view decimal_separator = ".");

// The songs whose decoding reported errors: the count, then up to ten of them
// with their damage_text; empty when there are none.
std::string damaged_text(const CopyReport& report, std::string_view decimal_separator = ".");

// The songs left out as they did not fit (the user chose to copy what fits).
std::string did_not_fit_text(const CopyReport& report);

// The whole end message of a pass whose target went away: how many of its
// songs were copied, and what to do.
std::string target_gone_text(const CopyReport& report);

// What the pass did, in numbers ("3 copied (1 converted), 2 already there,
// 1 failed"), leaving out what it did none of; "" when it did nothing.
std::string counts_text(const CopyReport& report);

// The copies that read back different from their source: the count, then up
// to ten of them; empty when there are none.
std::string mismatches_text(const VerifyReport& report);

// The copies that could not be read back (a removed stick, a read error),
// with the reason; empty when there are none.
std::string unreadable_text(const VerifyReport& report);

// The entries skipped because a different file of their name is at the
// target: the count, then up to ten of those files; empty when there are none.
std::string differing_text(const CopyReport& report);

// The entries left out of the playlist: the count, then up to ten of them;
// empty when there are none. A Windows-1252 playlist also leaves out names
// with a character it cannot hold.
std::string left_out_text(const std::vector<std::string>& left_out, const devices::PlaylistForm& form = {});

// The sources whose copy for a device lost a picture that could not be made
// a baseline JPEG (a damaged picture, one neither JPEG nor PNG).
std::vector<std::string> pictures_left_out(const CopyReport& report);

// Those sources: the count, then up to ten of them; empty when there are none.
std::string pictures_left_out_text(const CopyReport& report);

// The songs copied as they are although they are a step or more louder or
// quieter than the others (no gain is given to their format on this device),
// each with the gain it would need; the entries of such songs whose copy is on
// the target.
bool not_matched_in_loudness(const EntryReport& entry);
std::string not_matched_in_loudness_text(const CopyReport& report, std::string_view decimal_separator = ".");

// The folders a re-lay could not finish, and why; "" when there are none.
std::string relay_failures_text(const CopyReport& report);

// What keeping the target in step with the list left: files a pass made
// there that were changed since and stay, and files that could not be
// removed; "" when there are none.
std::string kept_changed_text(const CopyReport& report);
std::string removal_failures_text(const CopyReport& report);

// Why the target's record of what passes made there is not up to date; "" when it is.
std::string record_error_text(const CopyReport& report);

// Shows left_out_text where it applies: alone when only a playlist was written.
void show_left_out_of_playlist(const std::vector<std::string>& left_out, seams::Dialogs& dialogs,
                               const devices::PlaylistForm& form = {});

// A playlist the pass went on without (Advanced copy's) and why.
std::string playlist_error_text(const std::string& error);

// The end box's text: its first line "Copy is finished", "Break copy" (both
// catalogue texts) or that the copy ended with problems; then the counts; then
// each of the texts above that applies, a blank line before each. A target
// that went away is told by target_gone_text alone.
std::string end_box_text(const CopyReport& report, const std::filesystem::path& app_dir,
                         std::string_view decimal_separator = ".");

// Shows the end box: an error box when the copy ended with problems.
void show_copy_end(const CopyReport& report, seams::Dialogs& dialogs, const std::filesystem::path& app_dir,
                   std::string_view decimal_separator = ".");

// The playlist the pass wrote, when the recent-playlists menu is to take it.
std::optional<std::string> recent_playlist(const std::optional<PlannedPlaylist>& planned, const CopyReport& report);

}  // namespace copy
