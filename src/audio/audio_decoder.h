#pragma once
// A song of any format FFmpeg reads, decoded to the samples an MP3 encoder
// takes: 32-bit float, interleaved, mono or stereo (more channels are mixed
// down to two), at 32, 44.1 or 48 kHz as the source has it, else resampled to
// 44.1 kHz. Also the tags and the cover the song carries. FFmpeg wrapped
// once: one owner for the format context, the codec context and the
// resampler, every call that can fail checked, allocations included, every
// failure a result carrying FFmpeg's own message.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "audio/audio_result.h"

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
    // Opens `file` and readies its decoder and resampler: a failure of kind
    // File when the file cannot be opened, NotAudio when it holds no audio
    // FFmpeg can decode.
    static Result<AudioDecoder> open(const std::filesystem::path& file);
    AudioDecoder(AudioDecoder&&) noexcept;
    AudioDecoder& operator=(AudioDecoder&&) = delete;
    ~AudioDecoder();

    int sample_rate() const { return out_rate_; }
    int channels() const { return out_channels_; }
    const SourceTags& tags() const { return tags_; }

    // Decodes the rest of the song a block at a time and hands each block to
    // `take` (interleaved samples, the block's to change). Ends at the end of
    // the song, with the first failure of the decoder or of `take`, or
    // stopped when `stop` asks before a block.
    using TakeBlock = std::function<Result<Done>(std::span<float> block)>;
    Result<Done> decode_to_end(std::stop_token stop, const TakeBlock& take);

private:
    struct Libraries;
    AudioDecoder();
    // Replaces `samples` by the next decoded ones: the frames they hold
    // (samples per channel), 0 at the end of the song.
    Result<std::size_t> read(std::vector<float>& samples);
    Result<Done> open_codec(const std::filesystem::path& file);
    Result<Done> open_resampler();
    void read_tags();
    Result<Done> next_packet();
    Result<Done> convert_frame(std::vector<float>& samples, bool flushing);

    std::unique_ptr<Libraries> av_;
    int out_rate_ = 0;
    int out_channels_ = 0;
    SourceTags tags_;
    bool input_done_ = false;
    bool decoder_done_ = false;
};

}  // namespace audio
