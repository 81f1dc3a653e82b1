#pragma once
// What the rest of the program learns about one audio file: its tags, its
// playtime and size, bitrate, sample rate and channel mode. Reading never
// fails: whatever cannot be read gives empty tags and a playtime of 0.

#include <cstdint>
#include <string>

#include "platform/regular_file.h"
#include "seams/error_reporter.h"
#include "tags/mpeg_info.h"

namespace formats {

class TAudioFile {
public:
    // Unexpected failures of the tag reads are shown through `errors`.
    explicit TAudioFile(seams::ErrorReporter& errors) : errors_(errors) {}

    // Texts are UTF-8, the program's 8-bit text.
    std::string FilePath;
    std::string FileName;
    std::string Directory;  // without a trailing "/" (the root stays "/")
    std::int64_t FileSize = 0;
    std::string Artist;
    std::string Title;
    std::string Album;
    std::string Year;
    std::string Genre = "Other";
    std::string Comment;
    std::string Lyrics;
    std::uint32_t Duration = 0;  // whole seconds, 0 when unknown
    int Bitrate = 0;             // kbit/s, the average for a variable bitrate
    bool Vbr = false;
    std::string ChannelMode = "Stereo";
    std::int32_t Samplerate = 44100;  // -1 when unknown
    // The format read: "MP3" (any MPEG audio), "FLAC", "Ogg Vorbis", "Opus",
    // "AAC", "ALAC", "WAV" or "WMA"; empty for the basic summary.
    std::string Format;
    bool Valid = false;    // the file's format was read
    tags::TMpegInfo Mpeg;  // the analysis behind an MPEG summary

    // Fills the fields for the file at `path`: the MPEG summary for ".mp3",
    // ".mp2" and ".mp1" files (any letter case), the summary of its format for
    // ".flac", ".ogg", ".oga", ".opus", ".m4a", ".mp4", ".m4b", ".wav" and
    // ".wma" files, the basic one otherwise.
    void GetAudioInfo(const std::string& path);
    // The same for `file`, opened from `path` by a caller that checked it
    // (whether it opened or not), so the file is opened once.
    void GetAudioInfo(const std::string& path, const platform::RegularFile& file);

private:
    void set_path(const std::string& path);
    void read_basic_summary(std::int64_t file_size);
    // False when the file holds no MPEG audio frame.
    bool read_mpeg_summary(const platform::RegularFile& file);
    // False when the file is not of its extension's format, or damaged.
    bool read_format_summary(const platform::RegularFile& file);

    seams::ErrorReporter& errors_;
};

}  // namespace formats
