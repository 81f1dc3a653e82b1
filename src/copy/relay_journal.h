#pragma once
// The journal of a re-lay: what it is about to do, written (and flushed)
// before it moves anything, so that the next pass can end a re-lay that a
// kill or a pulled stick interrupted. It is read back from a medium that
// anything may have written, so it is checked before it is followed: it
// can only name entries of one folder below the target, and no more of them
// than that folder holds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace copy {

struct RelayJournal {
    bool root = false;                 // the target itself, else a folder rebuilt beside itself
    std::string folder;                // relative to the target; empty for the target itself
    std::vector<std::string> fillers;  // the target's gap fillers, named while nothing had their names
    std::vector<std::string> order;    // the folder's entries, in the order they come back

    // Fields separated by zero bytes, which no name holds.
    std::string text() const;
};

// The longest journal read: far more than the most entries a FAT or exFAT
// folder holds need.
inline constexpr std::size_t most_journal_bytes = std::size_t{64} << 20;

// The journal `text` holds, written by this version or by the previous one
// (which counted its fillers instead of naming them). Nothing unless each
// name is one plain name the system can hold, none twice, every filler named
// like one, the fillers no more than the names can need, and the folder a
// plain relative path outside the work folder.
std::optional<RelayJournal> parse_relay_journal(std::string_view text);

// Whether the journal can be followed on `target` as it is now: its folder
// (when there) and its holding or rebuilt folder are real folders reached
// without a link, and they hold at least as many entries as its order names.
bool fits_target(const RelayJournal& journal, const std::string& target);

}  // namespace copy
