#include "playlists/fpl_file.h"

#include <array>

#include "platform/text_file.h"
#include "playlists/unvalidated_utf8.h"

namespace playlists {
namespace {

constexpr std::size_t header_size = 28;
constexpr std::size_t skipped_after_location = 28;
constexpr std::string_view location_prefix = "file://";

// The keys whose values a track keeps, in the order of their fields.
constexpr std::array<std::string_view, 11> keys = {"tracknumber", "Artist",  "Title",   "Album",
                                                   "date",        "Genre",   "Comment", "samplerate",
                                                   "channels",    "bitrate", "codec"};

int key_index(std::string_view s) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == s) return static_cast<int>(k);
    }
    return -1;
}

void store(TFPLitem& item, int key, std::string_view value) {
    switch (key) {
        case 0:
            item.tracknumber = value;
            break;
        case 1:
            item.artist = decode_utf8_unvalidated(value);
            break;
        case 2:
            item.title = decode_utf8_unvalidated(value);
            break;
        case 3:
            item.album = decode_utf8_unvalidated(value);
            break;
        case 4:
            item.date = value;
            break;
        case 5:
            item.genre = value;
            break;
        case 6:
            item.comment = decode_utf8_unvalidated(value);
            break;
        case 7:
            item.samplerate = value;
            break;
        case 8:
            item.channels = value;
            break;
        case 9:
            item.bitrate = value;
            break;
        case 10:
            item.codec = value;
            break;
        default:
            break;
    }
}

std::uint32_t little_endian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads integers and strings off the body; every read is checked against the
// bytes left, and a failed read ends the walk.
class BodyCursor {
public:
    BodyCursor(std::string_view bytes, std::size_t offset) : bytes_(bytes), offset_(offset) {}

    bool at_end() const { return offset_ >= bytes_.size(); }
    void skip(std::size_t n) { offset_ += n; }

    bool read_integer(std::uint32_t& value) {
        if (offset_ > bytes_.size() || bytes_.size() - offset_ < 4) return false;
        value = little_endian32(reinterpret_cast<const unsigned char*>(bytes_.data() + offset_));
        offset_ += 4;
        return true;
    }

    bool read_string(std::string_view& value) {
        std::uint32_t length = 0;
        if (!read_integer(length) || length > bytes_.size() - offset_) return false;
        value = bytes_.substr(offset_, length);
        offset_ += length;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t offset_;
};

}  // namespace

bool TFPLfile::Load(const std::filesystem::path& playlist, const std::filesystem::path& folder) {
    const auto bytes = platform::read_whole_file(playlist);
    if (!bytes) {
        *this = TFPLfile();
        return false;
    }
    return load_bytes(*bytes, folder);
}

bool TFPLfile::load_bytes(std::string_view bytes, const std::filesystem::path& folder) {
    *this = TFPLfile();
    std::array<unsigned char, header_size> header{};
    bytes.copy(reinterpret_cast<char*>(header.data()), header.size());
    if (header[0] + header[1] + header[2] + header[3] != 669) return false;
    count_ = little_endian32(header.data() + 20);
    folder_ = folder.string();
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    walk_body(bytes);
    return true;
}

std::u16string TFPLfile::ItemFileName(std::uint32_t k) const {
    if (k == 0 || k > items_.size()) return {};
    return items_[k - 1].location;
}

std::u16string TFPLfile::location_of(std::string_view path) const {
    if (path.starts_with('/')) return decode_utf8_unvalidated(path);
    return decode_utf8_unvalidated(folder_ + std::string(path));
}

void TFPLfile::walk_body(std::string_view bytes) {
    BodyCursor cursor(bytes, header_size);
    std::uint64_t track = 0;     // tracks seen, kept or not
    std::uint64_t expected = 0;  // strings announced for the current group
    std::uint64_t read = 0;      // strings read in the current group
    int key = -1;                // the key the next string is the value of
    // Every pass reads at least a length, so the walk always advances.
    while (!cursor.at_end()) {
        if (expected != 0 && read == expected) {
            std::uint32_t groups = 0;
            if (!cursor.read_integer(groups)) return;
            expected = 2ull * groups;
            read = 0;
        }
        std::string_view s;
        if (!cursor.read_string(s)) return;
        if (s.starts_with(location_prefix)) {
            ++track;
            // Tracks beyond the header's count are not kept.
            if (track <= count_) {
                items_.emplace_back();
                items_.back().location = location_of(s.substr(location_prefix.size()));
            }
            cursor.skip(skipped_after_location);
            std::uint32_t groups = 0;
            if (!cursor.read_integer(groups)) return;
            // A track whose first group is empty has its next count at once.
            if (groups == 0 && !cursor.read_integer(groups)) return;
            expected = 2ull * groups;
            continue;
        }
        // Strings before the first track, or past the kept ones, are not stored.
        if (key >= 0 && track >= 1 && track <= count_) store(items_.back(), key, s);
        key = key_index(s);
        ++read;
    }
}

}  // namespace playlists
