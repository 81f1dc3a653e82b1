/*
 * Turns a pass's songs into a table of gains toward the rule's target loudness. gain_table first
 * gets every song's measurement through measurements, which takes what the cache holds and
 * measures the rest in parallel. In album mode it then pools each album's songs by their album
 * tag. Finally it gives each measured song either its own gain or its album's. mp3_steps and
 * sample_gain_db turn one table entry into what a copy gets, each lowering the gain so the peak
 * after it stays at or below full scale.
 */
#include "audio/gain_table.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "audio/global_gain.h"
#include "audio/measurement_cache.h"
#include "seams/error_reporter.h"
#include "formats/audio_file.h"
#include "platform/ordered_reads.h"

namespace audio {
namespace {

// The song's tags are read with errors discarded, so a song whose album cannot be read gets an
// empty name and stays out of every album.
std::string album_of(const std::string& song) {
    seams::SilentErrorReporter errors;
    formats::TAudioFile summary(errors);
    summary.GetAudioInfo(song);
    return summary.Album;
}

// Decibels to an amplitude factor: +6 dB about doubles the peak, so 0.6 becomes about 1.2.
double peak_after(double peak, double gain_db) {
    return peak * std::pow(10.0, gain_db / 20);
}

// Every song's measurement, from the cache or measured now, one song per core
// through the ordered reader the summaries use: the results come back on the
// calling thread, which tells the progress and sees a stop.
Result<std::vector<std::optional<Measurement>>> measurements(const std::vector<std::string>& songs,
                                                             MeasurementCache& cache,
                                                             const std::stop_token& stop,
                                                             const MeasureProgress& progress) {
    std::vector<std::optional<Measurement>> measured(songs.size());
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        measured[i] = cache.find(songs[i]);
        if (!measured[i]) missing.push_back(i);
    }
    // When every song is cached, no progress is told and nothing is saved.
    if (missing.empty()) return measured;
    progress(0, missing.size());
    if (stop.stop_requested()) return Stopped{};
    seams::SilentErrorReporter errors;
    platform::read_in_order<Result<Measurement>>(
        missing.size(), errors,
        [&](std::size_t k, seams::ErrorReporter&) { return measure(songs[missing[k]], stop); },
        [&](std::size_t k, Result<Measurement>& result) {
            // A song that cannot be measured gets no gain.
            if (result) {
                measured[missing[k]] = *result;
                cache.add(songs[missing[k]], *result);
            }
            progress(k + 1, missing.size());
            // The consumer returns false once a stop is asked, so the reader is not told to go on.
            return !stop.stop_requested();
        });
    cache.save();  // a cache that cannot be written only costs the next pass a measurement
    // Checked only after saving, so what was measured before the stop is still kept in the cache.
    if (stop.stop_requested()) return Stopped{};
    return measured;
}

}  // namespace

Result<devices::GainTable> gain_table(const std::vector<std::string>& songs,
                                      const devices::LoudnessRule& rule, MeasurementCache& cache,
                                      std::stop_token stop, const MeasureProgress& progress) {
    devices::GainTable gains;
    // Off wants no gains: nothing is measured and the table stays empty.
    if (rule.mode == devices::LoudnessMode::Off) return gains;
    const Result<std::vector<std::optional<Measurement>>> found = measurements(songs, cache, stop, progress);
    if (!found) return found.unmade();
    const std::vector<std::optional<Measurement>>& measured = *found;
    struct Album {
        double power_seconds = 0;
        double seconds = 0;
        double peak = 0;
    };
    std::map<std::string, Album> albums;
    std::vector<std::string> album_names(songs.size());
    if (rule.mode == devices::LoudnessMode::Album) {
        for (std::size_t i = 0; i < songs.size(); ++i) {
            if (!measured[i]) continue;
            album_names[i] = album_of(songs[i]);
            // An untagged song keeps its own gain: albums never gets an empty key, so the find
            // below misses it.
            if (album_names[i].empty()) continue;
            Album& album = albums[album_names[i]];
            album.power_seconds += std::pow(10.0, measured[i]->lufs / 10) * measured[i]->seconds;
            album.seconds += measured[i]->seconds;
            album.peak = std::max(album.peak, measured[i]->peak);
        }
    }
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (!measured[i]) continue;
        // A song that failed to measure gets no entry in the table at all.
        devices::SongGain gain{rule.target - measured[i]->lufs, measured[i]->peak};
        if (const auto album = albums.find(album_names[i]);
            album != albums.end() && album->second.seconds > 0) {
            // Length-weighted mean power: -10 LUFS for 100 s and -20 LUFS for 100 s give 10 + 1 =
            // 11 over 200 s, a mean of 0.055 and so -12.6 LUFS; a -14 target then gives both songs
            // -1.4 dB.
            gain.gain_db = rule.target - 10 * std::log10(album->second.power_seconds / album->second.seconds);
            gain.peak = album->second.peak;
        }
        gains[songs[i]] = gain;
    }
    return gains;
}

int mp3_steps(const devices::SongGain& gain) {
    // Example: 4 dB wanted with a peak of 0.7. 4 / 1.5 rounds to 3 steps (4.5 dB), which would
    // lift the peak to 1.18, so the loop drops to 2 steps (3 dB, peak 0.99).
    int steps = static_cast<int>(std::lround(gain.gain_db / step_db));
    while (peak_after(gain.peak, steps * step_db) > 1.0) --steps;
    return steps;
}

double sample_gain_db(const devices::SongGain& gain) {
    // A zero peak would make the log minus infinity and a negative one NaN, so the wanted gain is
    // taken as it is.
    if (gain.peak <= 0) return gain.gain_db;
    // The headroom is -20 log10(peak): a peak of 0.5 allows 6.02 dB, so 8 dB wanted gives 6.02.
    return std::min(gain.gain_db, -20 * std::log10(gain.peak));
}

}  // namespace audio
