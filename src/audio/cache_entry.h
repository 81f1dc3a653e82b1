#pragma once
// One entry of the conversion cache and the record written with it. The
// cache's files have names of their own form only: "<16 hex digits>.mp3"
// for an entry, "<the same digits>.made" for its record, which holds the
// entry's size and the length of the samples it was encoded from, and for a
// damaged song what its decoder passed by. A cut or emptied entry still
// looks like an MP3 to a quick look, and a copy made from it would pass every
// later check that compares with it; so an entry is used only while it
// matches its record.

#include <filesystem>
#include <optional>
#include <string_view>

#include "audio/mp3_conversion.h"

namespace audio {

// "0123456789abcdef.mp3"; `hex` is the key's hash in lower-case digits.
std::filesystem::path entry_name(std::string_view hex);
std::filesystem::path record_of(const std::filesystem::path& entry);

// Whether a file name is of the cache's own form: an entry or a record.
bool is_cache_file_name(std::string_view name);
bool is_entry_name(std::string_view name);

// Writes the record, then the entry, each flushed, file and folder, before
// it takes its name, so after a crash an entry is whole or does not match
// its record. A link under either name is removed first: the new file is
// written there, never where the link leads. Throws std::system_error.
void write_entry(const std::filesystem::path& entry, const ConvertedSong& song,
                 const std::filesystem::path& temporary_folder);

// Whether `entry` is a regular file of the size its record gives that plays
// as long as the record says, counted over its frame headers by libmpg123.
// Nothing is written: a look, as a dry run makes, leaves the entry's time. The
// answer is kept for this process as long as the file keeps its size and
// time, so the several looks at one song's entry during a pass cost one check.
bool is_sound(const std::filesystem::path& entry);

// What the entry's record says its song's decoder passed by; nothing for a
// song that decoded whole, or a record that cannot be read.
std::optional<Damage> recorded_damage(const std::filesystem::path& entry);

// Sets the entry's time to now: a copy is made from it, and the entries used
// longest ago are the first to go when the cache is trimmed.
void mark_used(const std::filesystem::path& entry);

}  // namespace audio
