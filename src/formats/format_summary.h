#pragma once
// What the reader of one audio format learns of a file other than MPEG audio:
// its tags and the figures of its stream, filling the same summary the MP3
// path fills. Every reader reads only the headers it needs, through a
// ByteSource (positional reads, never a picture's or the audio's bytes), and
// gives nothing for a file that is not of its format, or damaged or cut short:
// it never hangs or reads the whole file, and throws only what a ByteSource
// throws when the file delivers fewer bytes than its size said (it changed
// while it was read).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_source.h"

namespace formats {

struct FormatSummary {
    std::string format;  // "FLAC", "Ogg Vorbis", "Opus", "AAC", "ALAC", "WAV" or "WMA"
    // Tags in UTF-8; several values of one field are joined with "; ".
    std::string artist;
    std::string title;
    std::string album;
    std::string year;
    std::string genre;
    std::string comment;
    std::uint32_t duration = 0;   // whole seconds, rounded down as for MP3
    int bitrate = 0;              // kbit/s, the average over the audio
    std::int32_t samplerate = 0;  // Hz
    int channels = 0;

    bool operator==(const FormatSummary&) const = default;
};

// Whether `file_name` names MPEG audio by its extension (".mp3", ".mp2",
// ".mp1", any letter case): the files whose tags are read and written as ID3.
bool has_mpeg_extension(const std::string& file_name);

// Whether `file_name` names a file of one of these formats by its extension
// (any letter case). Their tags are read here, never written: only MP3 tags
// are edited.
bool has_summary_format(const std::string& file_name);

using FormatReader = std::optional<FormatSummary> (*)(platform::ByteSource& bytes);

// The reader of the format a file's extension names; none for other files.
FormatReader format_reader(const std::string& file_name);

// What the tag editor says of such a file.
inline constexpr std::string_view only_mp3_tags_text = "Only MP3 tags are edited here.";

// FLAC (".flac"): STREAMINFO and VORBIS_COMMENT; an ID3v2 tag in front of the
// stream is skipped.
std::optional<FormatSummary> read_flac_summary(platform::ByteSource& bytes);

// Ogg Vorbis and Opus (".ogg", ".oga", ".opus"): the identification and
// comment headers; the length from the last page's granule position (Opus:
// less its pre-skip, at 48 kHz).
std::optional<FormatSummary> read_ogg_summary(platform::ByteSource& bytes);

// MP4 audio (".m4a", ".mp4", ".m4b", AAC or ALAC): "mvhd"/"mdhd" and the
// "ilst" items, wherever "moov" stands in the file.
std::optional<FormatSummary> read_mp4_summary(platform::ByteSource& bytes);

// WAV (".wav"): "fmt " and "data"; tags from a "LIST"/"INFO" chunk and from an
// "id3 " chunk.
std::optional<FormatSummary> read_wav_summary(platform::ByteSource& bytes);

// WMA (".wma", ASF): the file properties object (play duration less preroll),
// the content description and the extended content description.
std::optional<FormatSummary> read_asf_summary(platform::ByteSource& bytes);

}  // namespace formats
