#include "formats/audio_file.h"

#include <sys/stat.h>

#include <algorithm>

#include "formats/format_summary.h"
#include "platform/byte_source.h"
#include "platform/code_pages.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tags/id3v2_tag_header.h"
#include "tags/tag_text.h"

namespace formats {
namespace {

// The first read takes the whole of a file up to this size, and of a larger
// one this much less the ID3v1 block at its end, so that the two stay within
// it. It holds the ID3v2 tag and the first frames of most files.
constexpr std::int64_t first_read = 16 * 1024;
constexpr std::int64_t id3v1_size = 128;
// An ID3v2 tag the first read does not hold is read in one go with this much
// of what follows it: room for three frames of any kind and a little garbage.
constexpr std::int64_t audio_behind_tag = 8 * 1024;

// Only a regular file counts: a directory is no file, and reading a pipe or
// a device could block for ever.
bool is_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string channels_text(int channels) {
    if (channels == 1) return "Mono";
    if (channels == 2) return "Stereo";
    return channels > 2 ? std::to_string(channels) + " channels" : "Unknown";
}

const char* channel_mode_text(std::uint8_t channel_mode) {
    switch (channel_mode) {
        case 0:
            return "Stereo";
        case 1:
            return "Joint Stereo";
        case 2:
            return "Dual Channel Stereo";
        case 3:
            return "Mono";
        default:
            return "Unknown";
    }
}

// 8-bit tag bytes as they are, in the program's UTF-8.
std::string tag_bytes_to_utf8(const std::string& bytes) {
    const bool ascii =
        std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? bytes : platform::to_utf8(bytes, tags::tag_code_page);
}

// The first tag value that is not empty, else the fallback.
std::string first_id3_value(const std::u16string& id3v2, const std::u16string& id3v1,
                            const std::string& fallback = {}) {
    if (!id3v2.empty()) return tags::to_utf8(id3v2);
    return id3v1.empty() ? fallback : tags::to_utf8(id3v1);
}

}  // namespace

void TAudioFile::GetAudioInfo(const std::string& path) {
    const platform::RegularFile file(path);
    GetAudioInfo(path, file);
}

void TAudioFile::GetAudioInfo(const std::string& path, const platform::RegularFile& file) {
    set_path(path);
    if (format_reader(FileName) != nullptr && file.ok()) {
        try {
            if (read_format_summary(file)) return;
        } catch (...) {
            // A file that ends before its size said (it changed meanwhile) gets the basic summary.
        }
        return read_basic_summary(file.size());
    }
    if (!has_mpeg_extension(FileName)) return read_basic_summary(file.ok() ? file.size() : 0);
    if (!file.ok()) {
        // A missing file keeps the values of a new summary; one that is there
        // but cannot be opened gets the basic one.
        if (is_file(path)) read_basic_summary(0);
        return;
    }
    try {
        if (read_mpeg_summary(file)) return;
    } catch (...) {
        // Whatever breaks inside the MPEG summary leaves the basic one.
    }
    read_basic_summary(file.size());
}

void TAudioFile::set_path(const std::string& path) {
    FilePath = path;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        Directory.clear();
        FileName = path;
    } else {
        Directory = slash == 0 ? "/" : path.substr(0, slash);
        FileName = path.substr(slash + 1);
    }
}

void TAudioFile::read_basic_summary(std::int64_t file_size) {
    FileSize = file_size;
    Title = FileName;
    Artist.clear();
    Album.clear();
    Year.clear();
    Genre.clear();
    Duration = 0;
    Bitrate = 0;
    Vbr = true;
    ChannelMode = "Unknown";
    Samplerate = -1;
    Format.clear();
    Valid = false;
}

bool TAudioFile::read_format_summary(const platform::RegularFile& file) {
    platform::FileBytes bytes(file);
    const std::optional<FormatSummary> summary = format_reader(FileName)(bytes);
    if (!summary) return false;
    FileSize = bytes.size();
    Artist = summary->artist;
    Title = summary->title.empty() ? FileName : summary->title;
    Album = summary->album;
    Year = summary->year;
    Genre = summary->genre;
    Comment = summary->comment;
    Lyrics.clear();
    Duration = summary->duration;
    Bitrate = summary->bitrate;
    // A compressed stream's rate varies along the file: the average is given.
    Vbr = summary->format != "WAV";
    Samplerate = summary->samplerate;
    ChannelMode = channels_text(summary->channels);
    Format = summary->format;
    Valid = true;
    return true;
}

bool TAudioFile::read_mpeg_summary(const platform::RegularFile& file) {
    platform::FileBytes bytes(file);
    const std::int64_t size = bytes.size();
    bytes.load(0, size <= first_read ? size : first_read - id3v1_size);
    const std::int64_t header_size = std::min<std::int64_t>(size, 10);
    const tags::ID3v2Header header = tags::parse_id3v2_header(bytes.view(0, header_size));
    std::int64_t tag_size = header_size;
    if (header.result == tags::TagResult::Success) {
        tag_size = std::min<std::int64_t>(size, header.tag_size);
        bytes.load(0, std::min<std::int64_t>(size, header.tag_size + audio_behind_tag));
    }
    tags::TID3v2Tag v2(&errors_);
    v2.ReadFromBytes(bytes.view(0, tag_size));
    tags::TMpegInfo mpeg;
    // The audio begins behind the ID3v2 tag.
    mpeg.LoadFromBytes(bytes, v2.Exists ? std::int64_t{v2.TagSize} : 0);
    Mpeg = mpeg;
    if (mpeg.FirstHeaderPosition == -1) return false;

    const std::u16string artist = v2.Artist();
    const std::u16string title = v2.Title();
    const std::u16string album = v2.Album();
    const std::u16string year = v2.Year();
    const std::u16string genre = v2.Genre();
    const std::u16string comment = v2.GetComment("*", u"");
    // ID3v1 only fills what ID3v2 leaves empty, so it is read only then.
    tags::TID3v1Tag v1(errors_);
    if (artist.empty() || title.empty() || album.empty() || year.empty() || genre.empty() ||
        comment.empty()) {
        const std::int64_t tail = std::min(size, id3v1_size);
        bytes.release_before(size - tail);
        bytes.load(size - tail, tail);
        v1.ReadFromBytes(bytes.view(size - tail, tail));
    }
    Artist = first_id3_value(artist, v1.Artist());
    Title = first_id3_value(title, v1.Title(), FileName);
    Album = first_id3_value(album, v1.Album());
    // The ID3v1 year is never empty: four zero bytes when there is no tag.
    Year = year.empty() ? tag_bytes_to_utf8(v1.Year()) : tags::to_utf8(year);
    Genre = first_id3_value(genre, v1.Genre());
    Comment = first_id3_value(comment, v1.Comment());
    Lyrics = tags::to_utf8(v2.GetLyrics("*", u"*"));

    Duration = mpeg.Duration;
    Bitrate = mpeg.Bitrate;
    Vbr = mpeg.Vbr;
    Samplerate = static_cast<std::int32_t>(mpeg.Samplerate);
    FileSize = mpeg.FileSize;
    ChannelMode = channel_mode_text(mpeg.ChannelMode);
    Format = "MP3";
    Valid = mpeg.Valid;
    return true;
}

}  // namespace formats
