#pragma once
// A song of any format FFmpeg reads, decoded to the samples an MP3 encoder
// takes (see SongDecoder in song_decoder.h), and the tags and the cover it
// carries. FFmpeg itself is in a module loaded on first use.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>

#include "audio/audio_result.h"
#include "audio/damage.h"
#include "audio/song_decoder.h"

namespace audio {

class AudioDecoder {
public:
    // Opens `file` and readies its decoder and resampler: a failure of kind
    // File when the file cannot be opened (a pipe or device under a song's
    // name is refused, never waited on), NotAudio when it holds no audio
    // FFmpeg can decode, Library when FFmpeg cannot be loaded.
    static Result<AudioDecoder> open(const std::filesystem::path& file);

    int sample_rate() const { return decoder_->sample_rate(); }
    int channels() const { return decoder_->channels(); }
    const SourceTags& tags() const { return decoder_->tags(); }

    // Decodes the rest of the song a block at a time and hands each block to
    // `take` (interleaved samples, the block's to change). Ends at the end of
    // the song, with the first failure of the decoder or of `take`, or
    // stopped when `stop` asks before a block. A packet that cannot be
    // decoded is passed by, as players do, and told by damage().
    using TakeBlock = std::function<Result<Done>(std::span<float> block)>;
    Result<Done> decode_to_end(std::stop_token stop, const TakeBlock& take);

    // The seconds of audio decoded so far.
    double decoded_seconds() const { return static_cast<double>(frames_) / sample_rate(); }
    // What was passed by so far; nothing while the song decodes whole.
    std::optional<Damage> damage() const {
        return damage_of(decoder_->passed_error(), decoded_seconds(), decoder_->stated_seconds());
    }

private:
    explicit AudioDecoder(std::unique_ptr<SongDecoder> decoder) : decoder_(std::move(decoder)) {}

    std::unique_ptr<SongDecoder> decoder_;
    std::size_t frames_ = 0;  // decoded, per channel
};

}  // namespace audio
