// Any bytes as a file of one audio format, given to that format's summary
// reader (TRACKFERRY_SUMMARY_READER, one fuzz target each): it must neither
// crash nor hang, and what it gives must be UTF-8 text and figures that are
// not negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "formats/format_summary.h"
#include "platform/code_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    platform::StreamBytes bytes(stream);
    const auto summary = formats::TRACKFERRY_SUMMARY_READER(bytes);
    if (!summary) return 0;
    for (const std::string* text : {&summary->format, &summary->artist, &summary->title, &summary->album,
                                    &summary->year, &summary->genre, &summary->comment})
        if (!platform::is_valid_utf8(*text)) std::abort();
    if (summary->bitrate < 0 || summary->samplerate < 0 || summary->channels < 0) std::abort();
    return 0;
}
