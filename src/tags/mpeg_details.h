#pragma once
// The texts the tag window shows for the MPEG analysis of a file.

#include <string>

#include "tags/mpeg_info.h"

namespace tags {

struct MpegDetails {
    std::string version;     // "1 (Layer 3)", "2.5 (Layer 3)"
    std::string header_at;   // byte offset of the first frame, "-1" when none was found
    std::string bitrate;     // "128kbit/s", "192kbit/s (vbr)"
    std::string samplerate;  // "44100 Hz, Joint stereo"
    std::string duration;    // "245 sec (9400 Frames)"
    std::string protection;  // "yes" / "no"
    std::string extension;   // the mode extension; "???" before any frame was found
    std::string copyright;
    std::string original;
    std::string emphasis;
};

MpegDetails mpeg_details(const TMpegInfo& info);

}  // namespace tags
