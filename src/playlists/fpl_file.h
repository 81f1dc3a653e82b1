#pragma once
// The structured reader of binary FPL playlists: a header whose first four
// bytes sum to 669 and whose track count sits at offset 20, then from offset
// 28 a walk over length-prefixed strings. A string starting with "file://"
// is a track's location; it is followed by 28 skipped bytes and the count of
// the first group of key/value strings, and each finished group by the count
// of the next one. All integers are 32-bit little-endian.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace playlists {

// One track. Only `location` is used by the program; the rest is kept as read
// (UTF-8 decoded for the wide fields, raw bytes for the others).
struct TFPLitem {
    std::u16string location;
    std::string tracknumber;
    std::u16string artist;
    std::u16string title;
    std::u16string album;
    std::string date;
    std::string genre;
    std::u16string comment;
    std::string samplerate;
    std::string channels;
    std::string bitrate;
    std::string codec;
};

class TFPLfile {
public:
    // Signature test and, when it passes, the walk of the body. True when the
    // signature passed, even if the walk stopped early at a damaged or cut
    // off string; false when it failed or the file cannot be read. Relative
    // locations are taken from `folder`.
    bool Load(const std::filesystem::path& playlist, const std::filesystem::path& folder);
    // The same on the playlist's bytes.
    bool load_bytes(std::string_view bytes, const std::filesystem::path& folder);

    // The header's track count.
    std::uint32_t Count() const { return count_; }
    // Location of track k (1-based); empty when the walk found no track k.
    std::u16string ItemFileName(std::uint32_t k) const;
    // The tracks found, in order: at most Count of them.
    const std::vector<TFPLitem>& items() const { return items_; }

private:
    void walk_body(std::string_view bytes);
    std::u16string location_of(std::string_view path) const;

    std::uint32_t count_ = 0;
    std::string folder_;  // with a trailing "/"; "" until a signature passed
    std::vector<TFPLitem> items_;
};

}  // namespace playlists
