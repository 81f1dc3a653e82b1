#pragma once
// Loudness measured once: each song's measurement kept in the user's cache
// folder, keyed by the song (path, size, modification time), so a second
// copy of the same songs measures nothing.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "audio/measurement.h"

namespace audio {

class MeasurementCache {
public:
    // "loudness" in the user's cache folder; empty when there is none.
    static std::filesystem::path default_file();

    // Reads what `file` holds (nothing when it is missing or unreadable).
    explicit MeasurementCache(std::filesystem::path file);

    std::optional<Measurement> find(const std::string& song) const;
    void add(const std::string& song, const Measurement& measured);
    // Writes the file anew through the safe writer, with what another program
    // added meanwhile.
    std::error_code save() const;

private:
    // The song's key as it is now: its path, size and time; nothing when it cannot be asked.
    static std::optional<std::string> key_of(const std::string& song);
    static std::map<std::string, Measurement> read(const std::filesystem::path& file);

    std::filesystem::path file_;
    std::map<std::string, Measurement> entries_;  // by key
};

}  // namespace audio
