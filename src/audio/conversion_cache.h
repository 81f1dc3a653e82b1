#pragma once
// Converted copies kept in a folder of the user's cache, so that a song is
// converted once: a copy onto another stick, or after the songs were deleted
// from this one, is made from the cache. An entry is keyed by its source
// (path, size, modification time), the conversion's settings, the encoder's
// and decoder's versions and the gain put on the samples; the entries
// used longest ago go first once the folder holds more than its limit.
// An entry is used only while it matches the record written with it (see
// cache_entry.h): a damaged one counts as missing and is converted anew.
// Only the cache's own files are ever removed, and none when the folder or
// the one holding it is a link. Looking writes nothing: an entry's time
// changes only when a copy is made from it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <system_error>

#include "audio/audio_result.h"
#include "audio/damage.h"
#include "devices/conversion.h"

namespace audio {

class ConversionCache {
public:
    static constexpr std::uint64_t default_limit = std::uint64_t{4} << 30;

    explicit ConversionCache(std::filesystem::path folder, std::uint64_t limit = default_limit);

    const std::filesystem::path& folder() const { return folder_; }

    // The entry's file for `source` as it is now; nothing when the source cannot be asked.
    std::optional<std::filesystem::path> entry_of(const std::filesystem::path& source,
                                                  const devices::Conversion& conversion,
                                                  double gain_db = 0) const;

    // The cached copy, when there is one and it is whole; it is left as it is.
    std::optional<std::filesystem::path> find(const std::filesystem::path& source,
                                              const devices::Conversion& conversion,
                                              double gain_db = 0) const;

    struct Entry {
        std::filesystem::path file;
        bool from_cache = false;   // no conversion was needed
        int dropped_pictures = 0;  // of a conversion made now
        // What decoding the source passed by, now or when it was cached.
        std::optional<Damage> damage = {};
    };
    // The cached copy for a copy made from it now: a whole one found counts
    // as used now; a missing one is converted (written through the safe
    // writer: a kill leaves no half entry). A failure when the source cannot
    // be converted or the cache cannot be written; stopped, with nothing
    // written, when `stop` asks during the conversion.
    Result<Entry> get(const std::filesystem::path& source, const devices::Conversion& conversion,
                      double gain_db, std::stop_token stop) const;

    struct Figures {
        std::size_t files = 0;
        std::uint64_t bytes = 0;
    };
    Figures figures() const;
    // Removes the entries used longest ago until the rest fit in the limit
    // (nothing when the folder or the one holding it is a link).
    void trim() const;
    // Removes every entry and record; too_many_symbolic_link_levels, and
    // nothing removed, when the folder or the one holding it is a link.
    std::error_code clear() const;

private:
    std::filesystem::path folder_;
    std::uint64_t limit_;
};

}  // namespace audio
