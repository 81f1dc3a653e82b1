/*
 * Turns an analysed TMpegInfo into the display strings of MpegDetails, one formatted text per
 * field.
 */
#include "tags/mpeg_details.h"

namespace tags {
namespace {

std::string yes_no(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

MpegDetails mpeg_details(const TMpegInfo& info) {
    // Version 3 is shown as "2.5", so Version 1 with Layer 3 gives "1 (Layer 3)". Channel mode and
    // emphasis are masked to two bits to stay inside their four-entry tables.
    const std::string layer = " (Layer " + std::to_string(info.Layer) + ")";
    return {
        .version = (info.Version == 3 ? std::string("2.5") : std::to_string(info.Version)) + layer,
        .header_at = std::to_string(info.FirstHeaderPosition),
        .bitrate = std::to_string(info.Bitrate) + (info.Vbr ? "kbit/s (vbr)" : "kbit/s"),
        .samplerate = std::to_string(info.Samplerate) + " Hz, " + ChannelModeTexts[info.ChannelMode & 3],
        .duration = std::to_string(info.Duration) + " sec (" + std::to_string(info.Frames) + " Frames)",
        .protection = yes_no(info.Protection),
        // Layer 0: no frame has been found yet, so there is no mode extension to name.
        .extension = info.Layer == 0 ? "???" : mode_extension_text(info.Layer, info.ModeExtension),
        .copyright = yes_no(info.Copyright),
        .original = yes_no(info.Original),
        .emphasis = EmphasisTexts[info.Emphasis & 3],
    };
}

}  // namespace tags
