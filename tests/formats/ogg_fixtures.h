#pragma once
// Ogg files built page by page, for the tests of the Ogg summary: the pages of
// a stream and the header packets of Vorbis and Opus.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../tags/id3v2_fixtures.h"
#include "summary_fixtures.h"

namespace ogg_fixtures {

using id3v2_fixtures::audio;
using summary_fixtures::le16;
using summary_fixtures::le32;
using summary_fixtures::le64;
using summary_fixtures::vorbis_comment;

// The packets of one stream on pages of at most `per_page` segments. A page on
// which a packet ends has the granule position `granule`, any other -1.
inline std::string pages(std::uint32_t serial, const std::vector<std::string>& packets, std::int64_t granule,
                         bool first = false, std::size_t per_page = 255) {
    std::string lacing;
    std::string data;
    for (const std::string& packet : packets) {
        lacing.append(packet.size() / 255, '\xFF');
        lacing += static_cast<char>(packet.size() % 255);
        data += packet;
    }
    std::string out;
    bool continued = false;
    for (std::size_t segment = 0, at = 0; segment < lacing.size();) {
        const std::string table = lacing.substr(segment, per_page);
        std::size_t length = 0;
        for (const char value : table) length += static_cast<unsigned char>(value);
        const bool ends = table.find_first_not_of('\xFF') != std::string::npos;
        const char flags = static_cast<char>((continued ? 1 : 0) | (first && segment == 0 ? 2 : 0));
        out += std::string("OggS\0", 5) + flags + le64(ends ? granule : -1) + le32(serial) + le32(0) +
               le32(0) + static_cast<char>(table.size()) + table + data.substr(at, length);
        continued = table.back() == '\xFF';
        segment += table.size();
        at += length;
    }
    return out;
}

inline std::string vorbis_id(std::uint8_t channels, std::uint32_t rate) {
    return "\x01vorbis" + le32(0) + static_cast<char>(channels) + le32(rate) + le32(0) + le32(128'000) +
           le32(0) + "\xB8\x01";
}

inline std::string opus_head(std::uint8_t channels, std::uint16_t pre_skip) {
    return "OpusHead\x01" + std::string(1, static_cast<char>(channels)) + le16(pre_skip) + le32(44'100) +
           std::string(3, '\0');
}

inline const std::string setup = "\x05vorbis" + audio(3000);

// Vorbis headers of a stereo stream at 44.1 kHz, its comment on pages of at
// most `per_page` segments.
inline std::string vorbis_headers(const std::vector<std::string>& entries, std::size_t per_page = 255) {
    return pages(7, {vorbis_id(2, 44'100)}, 0, true) +
           pages(7, {"\x03vorbis" + vorbis_comment(entries) + "\x01", setup}, 0, false, per_page);
}

inline std::string opus_headers(std::uint8_t channels, std::uint16_t pre_skip, const std::string& tags) {
    return pages(9, {opus_head(channels, pre_skip)}, 0, true) + pages(9, {"OpusTags" + tags}, 0);
}

}  // namespace ogg_fixtures
