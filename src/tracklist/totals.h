#pragma once
// Figures and texts of the totals line under the track list.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seams/error_reporter.h"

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

// Minutes ":" seconds, without leading zeros and without hours: 65 gives "1:5".
std::string playtime_text(std::int64_t seconds);

struct ListTotals {
    std::int64_t size_total = 0;      // bytes
    std::int64_t playtime_total = 0;  // whole seconds; files that are no MPEG audio add 0
};

// Told after each entry with the number done and the number in all; false
// stops the pass.
using PassProgress = std::function<bool(std::size_t done, std::size_t total)>;

// One pass over the entries: each file's size from its directory entry and
// its playtime from its audio summary, read anew each time. The files are
// read on every core; `progress` is told on the calling thread, first entry
// to last. Nothing when `progress` stopped the pass.
std::optional<ListTotals> compute_totals(const std::vector<std::string>& entries, seams::ErrorReporter& errors,
                                         const PassProgress& progress = {});

// "Complete Size: %s" with the size text.
std::string complete_size_text(std::int64_t size_total, const NumberFormat& format);

// "Complete Playtime: m:s min", or "" when the playtime is not above 0.
std::string complete_playtime_text(std::int64_t playtime_total);

// "Complete size selected files: %s " with the size text.
std::string selected_size_text(std::int64_t size, const NumberFormat& format);

// The catalogue's "Altogether : %d songs" filled with the count.
std::string song_count_text(const std::filesystem::path& app_dir, std::int32_t song_count);

}  // namespace tracklist
