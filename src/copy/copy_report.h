#pragma once
// What a pass did, entry by entry and as a whole: the executor fills it, the
// front ends show it (the window's messages, the console's text and JSON).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/damage.h"
#include "copy/copy_verifier.h"
#include "devices/target_rules.h"

namespace copy {

enum class EntryOutcome {
    Copied,
    Replaced,   // copied over a different file of its name, which stayed whole until the copy was complete
    Moved,      // this source's copy made by an earlier pass was moved from `from` to its new place
    Exists,     // skipped: the file there serves (this source's copy, made before or by this pass)
    OwnCopy,    // skipped: the destination is the source's own file, which stays as it is
    Differs,    // skipped: a different file of its name is there, and stays
    LeftOut,    // skipped: the user chose to copy what fits, and it did not fit
    Cancelled,  // skipped: the user broke the copy
    Refused,    // skipped: nothing could be done for it
    Failed,
};

// A song whose decoding reported errors: its copy holds what decoded, and
// the user is told how much that is (reason, decoded_seconds, length_seconds).
using Damage = audio::Damage;

struct EntryReport {
    std::size_t position = 0;  // in the list
    std::string source;
    std::string destination;  // where it went, or was to go
    EntryOutcome outcome = EntryOutcome::Failed;
    std::string reason;  // why it was skipped or failed
    std::string from = {};  // Moved: where the copy was before
    std::optional<Damage> damage = {};
    // Pictures left out of a copy made for a device: they could not be made
    // baseline JPEGs (a damaged picture, one neither JPEG nor PNG).
    int dropped_pictures = 0;
    std::size_t entry = 0;  // in the plan
    // A copy converted for the device: the format it came from, and whether
    // the conversion was in the cache already.
    std::optional<double> gain_db = {};  // the loudness change the copy got
    std::optional<double> unmatched_gain_db = {};  // the change it would need, which its format cannot carry
    bool converted = false;
    std::string converted_from = {};
    bool from_cache = false;
};

struct CopyReport {
    std::optional<std::string> playlist;  // the playlist written
    std::string playlist_error;           // why a playlist the pass could do without was not written
    std::vector<EntryReport> entries;     // one per entry that was to be copied
    std::vector<std::string> error_list;  // sources whose folder could not be made
    std::string error_list_error;         // why error.txt could not be written
    // Sources left out of the playlist, as their line would not fit on one line (their copy is made all the
    // same).
    std::vector<std::string> left_out_of_playlist;
    // How the playlist was written: in Windows-1252 or with "\", a line may
    // also be left out for a character it cannot hold.
    devices::PlaylistForm playlist_form;
    bool short_of_space = false;  // a file was larger than the space left on the target
    bool broken = false;          // the user broke the copy
    bool target_gone = false;     // the target stopped answering: the pass stopped there
    std::string flush_error;      // the data may not have reached the medium
    VerifyReport verify;          // what reading the copies back found, when the plan asked for it
    // Folders put in the list's order on a medium that keeps entries where
    // they are made, and those that could not be ("folder: reason"; the next
    // pass finishes them).
    std::vector<std::string> relaid;
    std::vector<std::string> relay_failures;
    // Files and folders removed as they left the list, those a pass made
    // that were changed since and stay, and those that could not be removed
    // ("path: reason"); paths relative to the target.
    std::vector<std::string> removed;
    std::vector<std::string> kept_changed;
    std::vector<std::string> removal_failures;
    std::string record_error;  // why the record of what passes made here could not be written
};

// Why an entry's copy was not made where its destination is its source's own file.
inline constexpr std::string_view own_copy_reason = "is its own copy";

}  // namespace copy
