#include "tracklist/entry_columns.h"

#include <cstdio>
#include <exception>

#include "formats/audio_file.h"
#include "seams/error_reporter.h"

namespace tracklist {
namespace {

// A tag value ends at its first NUL byte, as everywhere it is drawn.
std::string as_drawn(const std::string& value) {
    return value.substr(0, value.find('\0'));
}

}  // namespace

EntryColumns read_entry_columns(const std::string& entry) {
    seams::SilentErrorReporter errors;
    formats::TAudioFile summary(errors);
    try {
        summary.GetAudioInfo(entry);
    } catch (const std::exception&) {
        return {};  // the file changed while it was read: nothing sure to show
    }
    if (summary.Format.empty()) return {};
    return {as_drawn(summary.Title), as_drawn(summary.Artist), as_drawn(summary.Album),
            summary.Duration > 0 ? column_time_text(summary.Duration) : std::string(), summary.Format};
}

std::string column_time_text(std::uint32_t seconds) {
    char text[32];
    const unsigned hours = seconds / 3600;
    const unsigned minutes = seconds / 60 % 60;
    const unsigned rest = seconds % 60;
    if (hours > 0)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%u:%02u", minutes, rest);
    return text;
}

}  // namespace tracklist
