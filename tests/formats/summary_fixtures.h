#pragma once
// What the tests of the summary readers share: numbers as bytes in either
// order, a summary printed readably, and a file in memory that notes what a
// reader reads of it.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/format_summary.h"

namespace formats {

inline void PrintTo(const FormatSummary& s, std::ostream* out) {
    *out << s.format << " [" << s.artist << "|" << s.title << "|" << s.album << "|" << s.year << "|"
         << s.genre << "|" << s.comment << "] " << s.duration << " s " << s.bitrate << " kbit/s "
         << s.samplerate << " Hz " << s.channels << " ch";
}

}  // namespace formats

namespace summary_fixtures {

// `value` in `bytes` bytes, least significant first (little-endian) or last.
inline std::string little_endian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}
inline std::string big_endian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
    return out;
}
inline std::string le16(std::uint64_t value) { return little_endian(value, 2); }
inline std::string le32(std::uint64_t value) { return little_endian(value, 4); }
inline std::string le64(std::uint64_t value) { return little_endian(value, 8); }
inline std::string be16(std::uint64_t value) { return big_endian(value, 2); }
inline std::string be32(std::uint64_t value) { return big_endian(value, 4); }
inline std::string be64(std::uint64_t value) { return big_endian(value, 8); }
inline std::string zeros(std::size_t count) { return std::string(count, '\0'); }

// A file in memory that notes every range read of it.
class RecordedBytes final : public platform::ByteSource {
public:
    explicit RecordedBytes(std::string bytes)
        : ByteSource(static_cast<std::int64_t>(bytes.size())), bytes_(std::move(bytes)) {}

    std::vector<std::pair<std::int64_t, std::int64_t>> reads;  // position and count

    std::int64_t bytes_read() const {
        std::int64_t total = 0;
        for (const auto& read : reads) total += read.second;
        return total;
    }
    // Whether a read touched a byte of [begin, end).
    bool read_any(std::int64_t begin, std::int64_t end) const {
        for (const auto& [position, count] : reads)
            if (position < end && position + count > begin) return true;
        return false;
    }

private:
    std::int64_t read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) override {
        reads.emplace_back(position, count);
        std::memcpy(into, bytes_.data() + position, static_cast<std::size_t>(count));
        return count;
    }

    std::string bytes_;
};

// A Vorbis comment (FLAC and Ogg hold their tags in one) with these "KEY=value" entries.
inline std::string vorbis_comment(const std::vector<std::string>& entries) {
    std::string body = le32(6) + "vendor" + le32(entries.size());
    for (const std::string& entry : entries) body += le32(entry.size()) + entry;
    return body;
}

// A FLAC metadata block.
inline std::string flac_block(std::uint8_t type, std::string_view body, bool last = false) {
    const auto size = static_cast<std::uint32_t>(body.size());
    return std::string{static_cast<char>(type | (last ? 0x80 : 0)), static_cast<char>(size >> 16),
                       static_cast<char>(size >> 8), static_cast<char>(size)} +
           std::string(body);
}

// FLAC's STREAMINFO block of 16-bit audio.
inline std::string flac_stream_info(std::uint32_t rate, int channels, std::uint64_t samples, bool last = false) {
    std::string b(34, '\0');
    b[10] = static_cast<char>(rate >> 12);
    b[11] = static_cast<char>(rate >> 4);
    b[12] = static_cast<char>((rate & 0x0F) << 4 | (channels - 1) << 1);
    b[13] = static_cast<char>(0xF0 | (samples >> 32 & 0x0F));
    for (int i = 0; i < 4; ++i) b[14 + i] = static_cast<char>(samples >> (24 - 8 * i));
    return flac_block(0, b, last);
}

// A FLAC file of `seconds` at 44.1 kHz in stereo with these comment entries,
// its audio `audio` (bytes only a decoder would read).
inline std::string flac_file(const std::vector<std::string>& entries, std::uint64_t seconds, std::string_view audio) {
    return "fLaC" + flac_stream_info(44'100, 2, seconds * 44'100) + flac_block(4, vorbis_comment(entries), true) +
           std::string(audio);
}

// `summary` with `fields` set to other values.
inline formats::FormatSummary with_fields(
    formats::FormatSummary summary,
    std::initializer_list<std::pair<std::string formats::FormatSummary::*, std::string>> fields) {
    for (const auto& [field, value] : fields) summary.*field = value;
    return summary;
}

// What `reader` makes of `file`.
inline std::optional<formats::FormatSummary> summary_of(std::optional<formats::FormatSummary> (*reader)(platform::ByteSource&),
                                                     std::string file) {
    RecordedBytes bytes(std::move(file));
    return reader(bytes);
}

}  // namespace summary_fixtures
