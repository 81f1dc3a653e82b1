#pragma once
// What the information panel shows for the selected entry: its tags, its
// playtime and its size, all from the file's audio summary.

#include <string>

#include "seams/error_reporter.h"
#include "tracklist/totals.h"

namespace tracklist {

struct EntryInformation {
    std::string album;
    std::string artist;
    std::string comment;
    std::string genre;
    std::string title;
    std::string year;
    std::string playtime;   // "Playtime: m:s min"
    std::string file_size;  // "Current File size: %s"
    std::string format;     // "MP3", "FLAC", ...; empty for a file of no format read
};

// Reads the entry's audio summary anew. A tag value ends at its first NUL
// byte, as a label draws it: a file without tags has a year of four NUL bytes,
// which shows as nothing.
EntryInformation entry_information(const std::string& entry, seams::ErrorReporter& errors,
                                   const NumberFormat& format);

}  // namespace tracklist
