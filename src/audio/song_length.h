#pragma once
// How long a song plays, counted in the samples its decoder gives, and when
// a converted copy counts as long as its song. The encoder takes every
// sample FFmpeg decodes and its Xing/LAME frame lets libmpg123 give back
// exactly those, so a whole copy matches within a frame; a cut one falls
// short by what was lost.

#include <filesystem>
#include <stop_token>

#include "audio/audio_result.h"

namespace audio {

// Seconds two counts of one song's length may differ by: two MP3 frames,
// room for decoders that drop or keep a frame's worth at the ends.
inline constexpr double length_tolerance_seconds = 0.05;

bool same_length(double seconds, double other_seconds);

// The song's length as FFmpeg decodes it (not the container's claim, which
// is off by tens of milliseconds for some formats), as far as it decodes; a
// failure when it cannot be decoded at all. `stop` is asked between blocks of samples.
Result<double> decoded_seconds(const std::filesystem::path& song, std::stop_token stop);

// Counting the length of an MP3 with libmpg123: from every frame header,
// which reads the file without decoding it, or by decoding every frame,
// which also finds frames that cannot be decoded.
enum class Mp3Count { FrameHeaders, DecodedSamples };

// A failure when libmpg123 finds no MPEG audio or the count fails, and,
// decoding, when the frames lose their track inside the audio. `stop` is
// asked between decoded blocks (the frame headers are read in one go).
Result<double> mp3_seconds(const std::filesystem::path& mp3, Mp3Count count, std::stop_token stop);

}  // namespace audio
