/*
 * Builds the status line from a player's status: durations are written by walking the long time
 * format one run of equal letters at a time, and a missing bit rate of a local file is read from
 * the file.
 */
#include "playback/remote_status.h"

#include <algorithm>

#include "formats/audio_file.h"
#include "playback/track_address.h"
#include "seams/error_reporter.h"

namespace playback {
namespace {

std::string number(std::int64_t value, std::size_t digits) {
    std::string text = std::to_string(value);
    // Pads to the run's length with leading zeros but never cuts, so "h" writes 125 hours as
    // "125".
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

// Blanks that stood beside a left-out part: the space, the no-break space and
// the narrow no-break space (UTF-8) that locales put before AM/PM.
constexpr std::string_view blanks[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};

std::string trimmed(std::string_view text) {
    // Repeats until a pass cuts nothing, so a mix of different blanks at either end is all
    // removed.
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string_view blank : blanks) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size()), cut = true;
            if (text.ends_with(blank)) text.remove_suffix(blank.size()), cut = true;
        }
    }
    return std::string(text);
}

}  // namespace

std::string duration_text(std::int64_t milliseconds, std::string_view format) {
    // Whole seconds, rounded down: 3723999 ms gives 3723, which "h:mm:ss" writes as "1:02:03".
    const std::int64_t total = std::max<std::int64_t>(milliseconds, 0) / 1000;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char letter = format[i];
        // Quoted text is copied without its quotes; an unclosed quote takes the rest of the
        // format, and i then passes the end, ending the loop.
        if (letter == '\'') {
            const std::size_t close = format.find('\'', i + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == letter) ++run;
        if (letter == 'h' || letter == 'H') {
            out += number(total / 3600, run);
        } else if (letter == 'm') {
            out += number(total / 60 % 60, run);
        } else if (letter == 's') {
            out += number(total % 60, run);
        } else if (letter == 'A' || letter == 'a') {
            // AM/PM ("AP", "ap", "A"): a span has none.
            if (i + run < format.size() && (format[i + run] == 'P' || format[i + run] == 'p')) ++run;
        } else if (letter == 't') {
            // Time zone: a span has none.
        } else {
            out.append(format.substr(i, run));
        }
        i += run;
    }
    // With "h:mm:ss AP" the AM/PM run adds nothing, leaving "1:02:03 " here; the trim drops that
    // blank.
    return trimmed(out);
}

std::string remote_status_text(const seams::RemoteStatus& status, std::string_view long_time_format) {
    const std::string bitrate =
        status.bitrate_kbps > 0 ? " (" + std::to_string(status.bitrate_kbps) + " KBps)" : std::string();
    return "Playing : " + duration_text(status.position_ms, long_time_format) + " of " +
           duration_text(status.length_ms, long_time_format) + bitrate + " -> " +
           duration_text(status.length_ms - status.position_ms, long_time_format);
}

seams::RemoteStatus with_file_bitrate(seams::RemoteStatus status) {
    // A bit rate the player gave, or an address not starting with "file:", leaves the status
    // unchanged.
    if (status.bitrate_kbps > 0 || !status.address.starts_with("file:")) return status;
    const std::string path = track_entry(status.address);
    // track_entry leaves addresses that are not local as they are, so they fail this check.
    if (!path.starts_with('/')) return status;  // a file on another host
    // A status line once a second shows no box for a tag it cannot read.
    seams::SilentErrorReporter errors;
    formats::TAudioFile file(errors);
    file.GetAudioInfo(path);
    // A negative Bitrate becomes 0, which the status line shows as unknown.
    status.bitrate_kbps = std::max(file.Bitrate, 0);
    return status;
}

}  // namespace playback
