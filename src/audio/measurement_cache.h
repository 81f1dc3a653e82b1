#pragma once
// Loudness measured once: each song's measurement kept in a file of the
// user's cache, keyed by the song (path, size, modification time), so a
// second copy of the same songs measures nothing. A cache opened read-only
// keeps what is added in memory alone: a dry run measures what it must and
// writes nothing.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "audio/measurement.h"

namespace audio {

enum class CacheUse { ReadOnly, ReadWrite };

class MeasurementCache {
public:
    // Reads what `file` holds (nothing when it is missing or unreadable).
    MeasurementCache(std::filesystem::path file, CacheUse use);

    std::optional<Measurement> find(const std::string& song) const;
    void add(const std::string& song, const Measurement& measured);
    // Writes the file anew through the safe writer, with what another program
    // added meanwhile; read-only, writes nothing.
    std::error_code save() const;

private:
    // The song's key as it is now: its path, size and time; nothing when it cannot be asked.
    static std::optional<std::string> key_of(const std::string& song);
    static std::map<std::string, Measurement> read(const std::filesystem::path& file);

    std::filesystem::path file_;
    CacheUse use_;
    std::map<std::string, Measurement> entries_;  // by key
};

}  // namespace audio
