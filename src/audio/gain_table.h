#pragma once
// The gains a pass's songs want, measured before it is planned: each song
// once (the cache keeps what was measured before), one song per core.

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "audio/audio_result.h"
#include "audio/measurement_cache.h"
#include "devices/loudness_rule.h"

namespace audio {

// The gain of every song of `songs` that could be measured. Album mode gives
// the songs of one album (the same album tag) the album's gain: its loudness
// is the mean of its songs' power weighted by their lengths, its peak their
// largest. What `cache` holds is taken; what is measured is added to it and
// saved (a read-only cache writes nothing).
//
// `progress` is told before the first song is measured and after each, with
// the songs measured so far and the songs to measure (those the cache does
// not hold). Stopped when `stop` asks: what was measured is kept in the cache.
using MeasureProgress = std::function<void(std::size_t measured, std::size_t total)>;
Result<devices::GainTable> gain_table(
    const std::vector<std::string>& songs, const devices::LoudnessRule& rule, MeasurementCache& cache,
    std::stop_token stop, const MeasureProgress& progress = [](std::size_t, std::size_t) {});

// The whole steps of 1.5 dB an MP3 copy gets: the nearest to the wanted gain,
// fewer where the peak after the gain would pass full scale.
int mp3_steps(const devices::SongGain& gain);

// The gain a converted copy's samples get: the wanted one, less where the
// peak after it would pass full scale.
double sample_gain_db(const devices::SongGain& gain);

}  // namespace audio
