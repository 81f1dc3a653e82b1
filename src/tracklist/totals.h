#pragma once
// Figures and texts of the totals line under the track list.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tracklist/track_list.h"

namespace tracklist {

// The user's number separators (the window passes the locale's).
struct NumberFormat {
    std::string thousands_separator = ",";
    std::string decimal_separator = ".";
};

// Size of the file an entry names; 0 when there is none (missing, a folder).
// 64-bit: files of 2 GiB and more count with their full size.
std::int64_t entry_size(const std::string& entry);

// "#,##0.00 MB" of bytes / 1048576.
std::string size_text(std::int64_t bytes, const NumberFormat& format);

struct ListTotals {
    std::int64_t size_total = 0;
    // The complete playtime joins this pass when the tag layer can tell playtimes.
};

// One pass over the entries, first to last, reading each file's directory entry anew.
ListTotals compute_totals(const TrackList& list);

// "Complete Size: %s" with the size text.
std::string complete_size_text(std::int64_t size_total, const NumberFormat& format);

// The catalogue's "Altogether : %d songs" filled with the count.
std::string song_count_text(const std::filesystem::path& app_dir, std::int32_t song_count);

}  // namespace tracklist
