#include "tracklist/totals.h"

#include <sys/stat.h>

#include <cstdio>

#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace tracklist {

std::int64_t entry_size(const std::string& entry) {
    struct stat st {};
    if (::stat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::int64_t>(st.st_size);
}

std::string size_text(std::int64_t bytes, const NumberFormat& format) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(bytes) / 1048576.0);
    std::string_view number(digits);
    std::string sign;
    if (number.starts_with('-')) {
        sign = "-";
        number.remove_prefix(1);
    }
    const std::size_t point = number.find('.');
    const std::string_view integer = number.substr(0, point);
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += format.thousands_separator;
        grouped += integer[i];
    }
    return sign + grouped + format.decimal_separator + std::string(number.substr(point + 1)) + " MB";
}

ListTotals compute_totals(const TrackList& list) {
    ListTotals totals;
    for (const std::string& entry : list.entries()) totals.size_total += entry_size(entry);
    return totals;
}

std::string complete_size_text(std::int64_t size_total, const NumberFormat& format) {
    return "Complete Size: " + size_text(size_total, format);
}

std::string song_count_text(const std::filesystem::path& app_dir, std::int32_t song_count) {
    return texts::format_text(texts::language_text(app_dir, texts::misc::Altogether), {std::int64_t{song_count}});
}

}  // namespace tracklist
