/*
 * Builds the information panel's texts from a fresh audio summary, cutting each tag at its first
 * NUL and labelling playtime and size through the totals helpers with the user's number format.
 */
#include "tracklist/entry_information.h"

#include "formats/audio_file.h"

namespace tracklist {
namespace {

std::string as_drawn(const std::string& value) {
    return value.substr(0, value.find('\0'));
}

}  // namespace

EntryInformation entry_information(const std::string& entry, seams::ErrorReporter& errors,
                                   const NumberFormat& format) {
    formats::TAudioFile summary(errors);
    // Errors go to the caller's reporter and exceptions are not caught here, unlike the silent
    // column reads.
    summary.GetAudioInfo(entry);
    return {as_drawn(summary.Album),
            as_drawn(summary.Artist),
            as_drawn(summary.Comment),
            as_drawn(summary.Genre),
            as_drawn(summary.Title),
            as_drawn(summary.Year),
            "Playtime: " + playtime_text(summary.Duration) + " min",
            "Current File size: " + size_text(summary.FileSize, format),
            summary.Format};
}

}  // namespace tracklist
