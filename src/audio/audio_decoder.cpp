/*
 * Opens a song through the decoding module after a regular-file check, then pulls sample blocks
 * until the decoder reports none, passing each block to the caller's take function. Each failure
 * or stop is passed up as Unmade, never thrown. frames_ grows with each block, so decoded_seconds
 * and damage report on the song up to the last block read.
 */
#include "audio/audio_decoder.h"

#include <vector>

#include "audio/ffmpeg_module.h"
#include "platform/regular_file.h"

namespace audio {

Result<AudioDecoder> AudioDecoder::open(const std::filesystem::path& file) {
    // FFmpeg would wait on a pipe or device under a song's name for ever: refused first.
    if (const std::error_code refused = platform::regular_file_check(file))
        return Failure{Failure::Kind::File, refused.message()};
    // The decoding module is loaded here on first use; if loading fails, that failure is returned.
    const Result<const SongDecoding*> decoding = song_decoding();
    if (!decoding) return decoding.unmade();
    Result<std::unique_ptr<SongDecoder>> decoder = (*decoding)->open(file);
    if (!decoder) return decoder.unmade();
    return AudioDecoder(std::move(*decoder));
}

Result<Done> AudioDecoder::decode_to_end(std::stop_token stop, const TakeBlock& take) {
    // One buffer is reused across reads, so take may change a block but must not keep it.
    std::vector<float> samples;
    for (;;) {
        // Stop is checked only between blocks; a block already handed to take runs to its end.
        if (stop.stop_requested()) return Stopped{};
        const Result<std::size_t> got = decoder_->read(samples);
        if (!got) return got.unmade();
        // A read of zero frames is the end of the song.
        if (*got == 0) return Done{};
        // The block is counted before take runs, so decoded_seconds includes it even if take then
        // fails.
        frames_ += *got;
        if (Result<Done> taken = take(samples); !taken) return taken.unmade();
    }
}

}  // namespace audio
