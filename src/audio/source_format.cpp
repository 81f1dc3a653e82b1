/*
 * Reads a song's format name and length through the TAudioFile summary, with tag errors silenced.
 * It then matches the format name against the format names a device profile uses, to decide
 * whether a device leaves the song out.
 */
#include "audio/source_format.h"

#include "formats/audio_file.h"
#include "seams/error_reporter.h"

namespace audio {
namespace {

struct FormatName {
    std::string_view name;  // as the summary says it
    devices::AudioFormat format;
};

// Names must equal the summary's Format exactly. "MP3" is absent, so MPEG audio is never left out.
constexpr FormatName format_names[] = {
    {"FLAC", devices::AudioFormat::Flac},
    {"Ogg Vorbis", devices::AudioFormat::Vorbis},
    {"Opus", devices::AudioFormat::Opus},
    {"AAC", devices::AudioFormat::Aac},
    {"ALAC", devices::AudioFormat::Alac},
    {"WAV", devices::AudioFormat::Wav},
    {"WMA", devices::AudioFormat::Wma},
};

}  // namespace

std::optional<SongFormat> song_format(const std::string& source) {
    seams::SilentErrorReporter errors;  // a tag that cannot be read still leaves a song
    formats::TAudioFile summary(errors);
    summary.GetAudioInfo(source);
    // An empty Format means no reader took the file for audio.
    if (summary.Format.empty()) return std::nullopt;
    return SongFormat{summary.Format, summary.Duration};
}

bool unplayed(const SongFormat& song, devices::PlayedFormats plays) {
    // A device that plays any format leaves nothing out.
    if (plays.plays_any()) return false;
    for (const FormatName& known : format_names)
        if (known.name == song.format) return !plays.plays(known.format);
    // Formats not listed here, MP3 among them, are never left out.
    return false;
}

bool carries_no_gain(const SongFormat& song) {
    return song.format == "WMA" || song.format == "Ogg Vorbis";
}

}  // namespace audio
