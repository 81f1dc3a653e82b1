#pragma once
// The FFmpeg module (libtrackferry_ffmpeg.so), loaded once, the first time a
// song must be decoded by FFmpeg: beside the running program, where the build
// and an installation put it, or else wherever the program's own search path
// finds it.

#include "audio/audio_result.h"
#include "audio/song_decoder.h"

namespace audio {

// What the module offers; a failure (of kind Library, with the loader's own
// words) when it cannot be loaded.
Result<const SongDecoding*> song_decoding();

}  // namespace audio
