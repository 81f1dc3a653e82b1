#include "tags/audio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/code_pages.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tags/tag_text.h"

namespace tags {
namespace {

// Only a regular file counts: a directory is no file, and reading a pipe or
// a device could block for ever.
bool is_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::int64_t size_of_readable_file(const std::string& path) {
    if (!is_file(path)) return 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat status {};
    const std::int64_t size = ::fstat(fd, &status) == 0 ? status.st_size : 0;
    ::close(fd);
    return size;
}

bool has_mpeg_extension(const std::string& file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = file_name.substr(dot);
    std::ranges::transform(extension, extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension == ".mp3" || extension == ".mp2" || extension == ".mp1";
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
    return ascii ? bytes : platform::to_utf8(bytes, tag_code_page);
}

// The first tag value that is not empty, else the fallback.
std::string first_present(const std::u16string& id3v2, const std::u16string& id3v1,
                          const std::string& fallback = {}) {
    if (!id3v2.empty()) return to_utf8(id3v2);
    return id3v1.empty() ? fallback : to_utf8(id3v1);
}

}  // namespace

void TAudioFile::GetAudioInfo(const std::string& path) {
    set_path(path);
    if (!has_mpeg_extension(FileName)) return read_basic_summary(path);
    try {
        if (read_mpeg_summary(path)) return;
    } catch (...) {
        // Whatever breaks inside the MPEG summary leaves the basic one.
    }
    read_basic_summary(path);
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

void TAudioFile::read_basic_summary(const std::string& path) {
    FileSize = size_of_readable_file(path);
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
}

bool TAudioFile::read_mpeg_summary(const std::string& path) {
    // A missing file keeps the values of a new summary.
    if (!is_file(path)) return true;

    TID3v1Tag v1(errors_);
    TID3v2Tag v2(&errors_);
    TMpegInfo mpeg;
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream) return false;
        v1.ReadFromStream(stream);
        stream.clear();
        stream.seekg(0);
        v2.ReadFromStream(stream);
        // The audio begins behind the ID3v2 tag.
        stream.clear();
        stream.seekg(v2.Exists ? std::streamoff{v2.TagSize} : 0);
        mpeg.LoadFromStream(stream);
    }
    Mpeg = mpeg;
    if (mpeg.FirstHeaderPosition == -1) return false;

    Artist = first_present(v2.Artist(), v1.Artist());
    Title = first_present(v2.Title(), v1.Title(), FileName);
    Album = first_present(v2.Album(), v1.Album());
    // The ID3v1 year is never empty: four zero bytes when there is no tag.
    const std::u16string year = v2.Year();
    Year = year.empty() ? tag_bytes_to_utf8(v1.Year()) : to_utf8(year);
    Genre = first_present(v2.Genre(), v1.Genre());
    Comment = first_present(v2.GetComment("*", u""), v1.Comment());
    Lyrics = to_utf8(v2.GetLyrics("*", u"*"));

    Duration = mpeg.Duration;
    Bitrate = mpeg.Bitrate;
    Vbr = mpeg.Vbr;
    Samplerate = static_cast<std::int32_t>(mpeg.Samplerate);
    FileSize = mpeg.FileSize;
    ChannelMode = channel_mode_text(mpeg.ChannelMode);
    return true;
}

}  // namespace tags
