/*
 * Keeps measurements in a map from key to measurement, read from a text file when the cache is
 * built and written back by save. find and add turn a song's path into a key that includes its
 * current size and modification time, so a changed file misses its old entry. save rereads the
 * file and lays this cache's entries over it. Entries another program wrote meanwhile are kept
 * unless this cache holds the same key.
 */
#include "audio/measurement_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/safe_file_writer.h"
#include "platform/text_file.h"

namespace audio {
namespace {

// A file without this exact first line is read as empty and replaced at the next save.
constexpr std::string_view header = "trackferry loudness 2\n";

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects an empty field and any text after the number, such as "1.5x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A damage's reason on one field of a line.
std::string one_field(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

}  // namespace

MeasurementCache::MeasurementCache(std::filesystem::path file, CacheUse use)
    : file_(std::move(file)), use_(use), entries_(read(file_)) {}

// One line a song: LUFS, peak, seconds, the length its header states and the
// decoder's first error (both only for a damaged song: else 0 and empty), then
// its key (size, time, path), tab-separated.
std::map<std::string, Measurement> MeasurementCache::read(const std::filesystem::path& file) {
    std::map<std::string, Measurement> entries;
    const std::optional<std::string> text = file.empty() ? std::nullopt : platform::read_whole_file(file);
    if (!text || !text->starts_with(header)) return entries;
    std::istringstream lines(text->substr(header.size()));
    for (std::string line; std::getline(lines, line);) {
        std::string_view rest = line;
        double values[4] = {};
        bool good = true;
        for (double& value : values) {
            const std::size_t tab = rest.find('\t');
            // Each of the four numbers must end in a tab; a missing tab or a bad number drops the
            // whole line.
            const auto read = tab == std::string_view::npos ? std::nullopt : number(rest.substr(0, tab));
            if (!read) {
                good = false;
                break;
            }
            value = *read;
            rest.remove_prefix(tab + 1);
        }
        const std::size_t tab = rest.find('\t');
        // The reason's closing tab and a non-empty key after it are required; the key itself may
        // hold tabs.
        if (!good || tab == std::string_view::npos || tab + 1 == rest.size()) continue;
        const std::string reason(rest.substr(0, tab));
        // The first three numbers are taken as they are; the reason, the seconds and the fourth
        // number go to damage_of.
        entries[std::string(rest.substr(tab + 1))] = {values[0], values[1], values[2],
                                                      damage_of(reason, values[2], values[3])};
    }
    return entries;
}

std::optional<std::string> MeasurementCache::key_of(const std::string& song) {
    struct ::stat status {};
    // A line break would end the line the key stands on: such a song is measured every time.
    if (song.find('\n') != std::string::npos || ::stat(song.c_str(), &status) != 0) return std::nullopt;
    // Size, then seconds.nanoseconds, then the path, tab-separated; the path comes last, so it may
    // hold tabs.
    return std::to_string(status.st_size) + '\t' + std::to_string(status.st_mtim.tv_sec) + '.' +
           std::to_string(status.st_mtim.tv_nsec) + '\t' + song;
}

std::optional<Measurement> MeasurementCache::find(const std::string& song) const {
    const std::optional<std::string> key = key_of(song);
    if (!key) return std::nullopt;
    const auto it = entries_.find(*key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void MeasurementCache::add(const std::string& song, const Measurement& measured) {
    if (const std::optional<std::string> key = key_of(song)) entries_[*key] = measured;
}

std::error_code MeasurementCache::save() const {
    // Read-only: what was added stays in memory, and nothing is written, which is reported as
    // success.
    if (use_ == CacheUse::ReadOnly) return {};
    if (file_.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    // Reread so that lines another program wrote since construction are kept; on a shared key,
    // this cache's entry wins.
    std::map<std::string, Measurement> all = read(file_);
    for (const auto& [key, measured] : entries_) all[key] = measured;
    std::string text(header);
    for (const auto& [key, measured] : all) {
        char line[128];
        // %.17g prints each double with enough digits to read back the same value.
        std::snprintf(line, sizeof line, "%.17g\t%.17g\t%.17g\t%.17g\t", measured.lufs, measured.peak,
                      measured.seconds, measured.damage ? measured.damage->length_seconds : 0.0);
        text +=
            line + (measured.damage ? one_field(measured.damage->reason) : std::string()) + '\t' + key + '\n';
    }
    try {
        std::error_code ec;
        // The error is ignored here, so a missing folder shows up as the writer's failure.
        std::filesystem::create_directories(file_.parent_path(), ec);
        platform::write_file_safely(file_, text, platform::WriteMode::Replace, file_.parent_path());
    } catch (const std::system_error& failure) {
        // A write failure comes back as its error code instead of an exception.
        return failure.code();
    }
    return {};
}

}  // namespace audio
