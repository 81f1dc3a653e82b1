#pragma once
// What the track list's columns show beside an entry: a few fields of the
// file's audio summary. An entry that names no audio file the summary can
// read (not audio, missing, unreadable) shows nothing in them.

#include <cstdint>
#include <string>

namespace tracklist {

struct EntryColumns {
    std::string title;
    std::string artist;
    std::string album;
    std::string time;    // "m:ss", "h:mm:ss" from an hour on; empty when the length is unknown
    std::string format;  // "MP3", "FLAC", ...

    bool operator==(const EntryColumns&) const = default;
};

// Reads the entry's audio summary; failures of the tag reads are not shown:
// the columns stay empty instead.
EntryColumns read_entry_columns(const std::string& entry);

// "m:ss" below an hour, "h:mm:ss" from an hour on.
std::string column_time_text(std::uint32_t seconds);

}  // namespace tracklist
