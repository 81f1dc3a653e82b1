/*
 * Works out the figures and texts of the totals line. compute_totals makes one pass through
 * platform::read_in_order, which pairs a reader that opens each file's audio summary with a
 * consumer that takes the figures by index. The consumer adds them to the totals and asks the
 * progress callback whether to go on. A false answer turns the whole result into nothing. The text
 * helpers format sizes in MB with the caller's separators and playtimes as minutes and seconds.
 */
#include "tracklist/totals.h"

#include <sys/stat.h>

#include <cstdio>

#include "formats/audio_file.h"
#include "platform/ordered_reads.h"
#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace tracklist {

std::int64_t entry_size(const std::string& entry) {
    struct stat st {};
    // Returns 0 when stat fails or the path is not a regular file, such as a folder.
    if (::stat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::int64_t>(st.st_size);
}

std::string size_text(std::int64_t bytes, const NumberFormat& format) {
    char digits[64];
    // The size is 1048576-byte MB with two decimals: 1572864 bytes give "1.50".
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(bytes) / 1048576.0);
    std::string_view number(digits);
    std::string sign;
    // The sign is set aside so that the grouping counts digits only.
    if (number.starts_with('-')) {
        sign = "-";
        number.remove_prefix(1);
    }
    const std::size_t point = number.find('.');
    const std::string_view integer = number.substr(0, point);
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += format.thousands_separator;
        grouped += integer[i];
    }
    // "1234.50" becomes "1,234" + decimal separator + "50" + " MB".
    return sign + grouped + format.decimal_separator + std::string(number.substr(point + 1)) + " MB";
}

std::string playtime_text(std::int64_t seconds) {
    // Seconds are not padded: 600 gives "10:0".
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::optional<ListTotals> compute_totals(const std::vector<std::string>& entries, seams::ErrorReporter& errors,
                                         const PassProgress& progress) {
    struct Figures {
        std::int64_t size = 0;
        std::uint32_t playtime = 0;
    };
    ListTotals totals;
    const bool complete = platform::read_in_order<Figures>(
        entries.size(), errors,
        [&](std::size_t i, seams::ErrorReporter& file_errors) {
            // Each entry gets its own summary reader, reporting to that file's error reporter.
            formats::TAudioFile summary(file_errors);
            summary.GetAudioInfo(entries[i]);
            // The summary's size is the directory's whenever it could open
            // the file; only a file it could not open is looked up apart.
            return Figures{summary.FileSize > 0 ? summary.FileSize : entry_size(entries[i]),
                           summary.Duration};
        },
        [&](std::size_t i, Figures& figures) {
            totals.size_total += figures.size;
            totals.playtime_total += figures.playtime;
            // i + 1 is the number of entries done; without a callback the pass is never stopped.
            return !progress || progress(i + 1, entries.size());
        });
    if (!complete) return std::nullopt;
    return totals;
}

std::string complete_size_text(std::int64_t size_total, const NumberFormat& format) {
    return "Complete Size: " + size_text(size_total, format);
}

std::string complete_playtime_text(std::int64_t playtime_total) {
    // Zero or negative totals give an empty text, so no playtime is shown.
    if (playtime_total <= 0) return {};
    return "Complete Playtime: " + playtime_text(playtime_total) + " min";
}

std::string selected_size_text(std::int64_t size, const NumberFormat& format) {
    return "Complete size selected files: " + size_text(size, format) + " ";
}

std::string song_count_text(const std::filesystem::path& app_dir, std::int32_t song_count) {
    // The count is widened to 64 bits to fill the catalogue text's number.
    return texts::format_text(texts::language_text(app_dir, texts::misc::Altogether), {std::int64_t{song_count}});
}

}  // namespace tracklist
