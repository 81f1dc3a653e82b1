/*
 * Maps a file name's extension, with ASCII letter case ignored, to the reader of its format. The
 * MPEG check uses the same extension rule.
 */
#include "formats/format_summary.h"

#include <algorithm>
#include <string_view>

namespace formats {
namespace {

// The file name's extension in lower case, with its dot; "" when it has none.
std::string extension_of(const std::string& file_name) {
    // Only the last dot counts, so "a.tar.flac" gives ".flac".
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string extension = file_name.substr(dot);
    // Only ASCII A to Z are lowered; other bytes, UTF-8 included, pass unchanged.
    std::ranges::transform(extension, extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

}  // namespace

FormatReader format_reader(const std::string& file_name) {
    struct Kind {
        std::string_view extension;
        FormatReader reader;
    };
    // Several extensions share one reader, such as the three Ogg and the three MP4 ones.
    static constexpr Kind kinds[] = {
        {".flac", read_flac_summary}, {".ogg", read_ogg_summary}, {".oga", read_ogg_summary},
        {".opus", read_ogg_summary},  {".m4a", read_mp4_summary}, {".mp4", read_mp4_summary},
        {".m4b", read_mp4_summary},   {".wav", read_wav_summary}, {".wma", read_asf_summary},
    };
    const std::string extension = extension_of(file_name);
    for (const Kind& kind : kinds)
        if (kind.extension == extension) return kind.reader;
    // Also nullptr for ".mp3", which GetAudioInfo then sends down the MPEG path.
    return nullptr;
}

bool has_mpeg_extension(const std::string& file_name) {
    const std::string extension = extension_of(file_name);
    return extension == ".mp3" || extension == ".mp2" || extension == ".mp1";
}

bool has_summary_format(const std::string& file_name) {
    return format_reader(file_name) != nullptr;
}

}  // namespace formats
