#include "audio/source_format.h"

#include "seams/error_reporter.h"
#include "formats/audio_file.h"
#include "formats/format_summary.h"

namespace audio {
namespace {

struct FormatName {
    std::string_view name;  // as the summary says it
    std::optional<devices::AudioFormat> format;
};

// ALAC has no word in a profile: no device that names formats plays it.
constexpr FormatName format_names[] = {
    {"FLAC", devices::AudioFormat::Flac},
    {"Ogg Vorbis", devices::AudioFormat::Vorbis},
    {"Opus", devices::AudioFormat::Opus},
    {"AAC", devices::AudioFormat::Aac},
    {"ALAC", std::nullopt},
    {"WAV", devices::AudioFormat::Wav},
    {"WMA", devices::AudioFormat::Wma},
};

}  // namespace

std::optional<UnplayedSong> unplayed_song(const std::string& source, devices::PlayedFormats plays) {
    if (plays.plays_any() || formats::has_mpeg_extension(source) || !formats::has_summary_format(source))
        return std::nullopt;
    seams::SilentErrorReporter errors;  // a song that cannot be read is told by its conversion
    formats::TAudioFile summary(errors);
    summary.GetAudioInfo(source);
    for (const FormatName& known : format_names) {
        if (known.name != summary.Format) continue;
        if (known.format && plays.plays(*known.format)) return std::nullopt;
        return UnplayedSong{summary.Format, summary.Duration};
    }
    return UnplayedSong{{}, 0};
}

}  // namespace audio
