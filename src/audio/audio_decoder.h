#pragma once
// A song of any format FFmpeg reads, decoded to the samples an MP3 encoder
// takes: 32-bit float, interleaved, mono or stereo (more channels are mixed
// down to two), at 32, 44.1 or 48 kHz as the source has it, else resampled to
// 44.1 kHz. Also the tags and the cover the song carries.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace audio {

struct SourceTags {
    std::string title;
    std::string artist;
    std::string album;
    std::string album_artist;
    std::string year;
    std::string genre;
    std::string comment;
    std::string track;  // "3" or "3/12"
    std::string disc;
    std::string picture;  // the cover's bytes; empty when there is none
    std::string picture_mime;
};

class AudioDecoder {
public:
    // Opens `file`; error() says FFmpeg's reason when it cannot be decoded.
    explicit AudioDecoder(const std::filesystem::path& file);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Empty while all is well.
    const std::string& error() const { return error_; }
    int sample_rate() const { return out_rate_; }
    int channels() const { return out_channels_; }
    const SourceTags& tags() const { return tags_; }

    // Replaces `samples` by the next decoded ones; false at the end or on an
    // error (then error() says which).
    bool read(std::vector<float>& samples);

private:
    struct Libraries;
    void open(const std::filesystem::path& file);
    void fail(const char* what, int code);
    void read_tags();
    bool convert_frame(std::vector<float>& samples, bool flushing);

    std::unique_ptr<Libraries> av_;
    std::string error_;
    int out_rate_ = 0;
    int out_channels_ = 0;
    SourceTags tags_;
    bool input_done_ = false;
    bool decoder_done_ = false;
};

}  // namespace audio
