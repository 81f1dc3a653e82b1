#pragma once
// How an entry's copy is made, and in one place what follows from it: the
// bytes the copy holds, when a file at the destination is that copy already,
// and how the copy is checked once it is on the medium.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "platform/copy_source.h"
#include "platform/read_back.h"
#include "devices/conversion.h"
#include "tags/device_copy.h"

namespace copy {

// The source's bytes as they are.
struct WholeFile {
    bool operator==(const WholeFile&) const = default;
};

// Tags made anew by a device's rules, around the source's audio as it is.
struct NewTags {
    tags::CopyTags tags;

    bool operator==(const NewTags&) const = default;
};

// Converted to MP3 for a device that does not play the source's format; the
// conversion is kept in the user's cache, which the copy is made from.
struct Converted {
    devices::Conversion conversion;
    std::string from;           // the source's format ("FLAC"); empty when it could not be read
    std::uint32_t seconds = 0;  // the source's length
    double gain_db = 0;         // put on the samples before they are encoded
    // The device plays the source's format, which carries no gain: converted
    // only to match it in loudness.
    bool for_loudness = false;
    std::filesystem::path cache = {};  // the folder that keeps the converted copies

    bool operator==(const Converted&) const = default;
};

// An MP3 made louder or quieter by whole steps of 1.5 dB in its frames'
// global_gain fields, under tags in the device's form without ReplayGain.
struct Gained {
    tags::CopyTags tags;
    int steps = 0;

    bool operator==(const Gained&) const = default;
};

using Recipe = std::variant<WholeFile, NewTags, Converted, Gained>;

// How a copy of `recipe` gets its gain: "mp3-frames" (the frames' global_gain),
// "converted" (on the samples before they are encoded); empty when it gets none.
std::string_view gain_carrier(const Recipe& recipe);

// An entry's copy, worked out.
struct MadeCopy {
    platform::CopySource bytes;
    int dropped_pictures = 0;  // pictures that could not be made baseline JPEGs, left out
};

// What `recipe` makes of `source`; nullopt with `error` set when the source
// cannot be read (or, converted, is not in the cache).
std::optional<MadeCopy> made_copy(const std::string& source, const Recipe& recipe, std::error_code& error);

// Whether the file at `destination` is `source`'s copy by `recipe`: copies
// keep their source's time (compared as finely as the target keeps times)
// and have the size the recipe gives them; a converted copy whose conversion
// is no longer cached (or not whole) is taken when it is a readable MP3.
bool already_there(const std::string& source, const Recipe& recipe, const std::string& destination,
                   std::chrono::nanoseconds time_precision);

// Reads the copy at `destination` back from its medium and compares it with
// what `recipe` makes of `source` now (the same source gives the same bytes);
// a converted copy whose conversion is no longer cached (or not whole) must
// decode and play as long as its source (within audio::length_tolerance_seconds).
// With ReadFrom::Anywhere the copy is compared as the system holds it.
platform::ReadBackResult verify_copy(const std::string& source, const Recipe& recipe,
                                     const std::string& destination, const platform::CopyProgress& progress,
                                     const platform::CopyReader& reader = platform::read_at,
                                     platform::ReadFrom from = platform::ReadFrom::Medium);

// How copies made by `recipe` differ from their sources, as a profile change
// says it; empty when they do not.
std::string recipe_change_text(const Recipe& recipe);

// The size `recipe` gives the copy of `source`, known before it is made: a
// conversion's from the cache, else from its bit rate and the song's length.
std::optional<std::int64_t> expected_copy_size(const std::string& source, const Recipe& recipe);

}  // namespace copy
