#include "formats/format_summary.h"

#include <algorithm>
#include <limits>

#include "formats/bounded_bytes.h"
#include "formats/byte_order.h"
#include "formats/vorbis_comment.h"
#include "tags/id3v2_tag_header.h"

namespace formats {
namespace {

// Streams hold a handful of metadata blocks; a chain of empty ones through a
// large file is damage, not metadata.
constexpr int most_blocks = 1024;
constexpr std::int64_t stream_info_size = 34;

enum BlockType : std::uint8_t { stream_info = 0, vorbis_comment = 4, invalid_block = 127 };

// Sample rate, channels and length from the STREAMINFO body; false for a rate
// of zero, which no stream has.
bool read_stream_info(std::string_view body, FormatSummary& summary) {
    // From byte 10 on, 64 bits: the rate (20), channels less one (3), bits per
    // sample less one (5) and the number of samples (36).
    const std::uint64_t fields = be64(body, 10);
    const auto rate = static_cast<std::uint32_t>(fields >> 44);
    if (rate == 0) return false;
    const std::uint64_t samples = fields & 0xF'FFFF'FFFFu;
    summary.samplerate = static_cast<std::int32_t>(rate);
    summary.channels = static_cast<int>((fields >> 41) & 0x07) + 1;
    summary.duration = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(samples / rate, std::numeric_limits<std::uint32_t>::max()));
    return true;
}

}  // namespace

std::optional<FormatSummary> read_flac_summary(platform::ByteSource& bytes) {
    BoundedBytes file(bytes);
    const std::int64_t size = file.size();
    const auto id3_head = file.load(0, std::min<std::int64_t>(size, 10));
    std::int64_t start = 0;
    const tags::ID3v2Header id3 = tags::parse_id3v2_header(id3_head.value_or(std::string_view()));
    if (id3.result == tags::TagResult::Success) start = id3.tag_size;
    const auto magic = file.load(start, 4);
    if (!magic || *magic != "fLaC") return std::nullopt;

    FormatSummary summary;
    summary.format = "FLAC";
    bool has_comment = false;
    std::int64_t position = start + 4;
    for (int block = 0;; ++block) {
        if (block == most_blocks) return std::nullopt;
        const auto header = file.load(position, 4);
        if (!header) return std::nullopt;
        const bool last = ((*header)[0] & 0x80) != 0;
        const auto type = static_cast<std::uint8_t>((*header)[0] & 0x7F);
        const std::int64_t length = be24(*header, 1);
        const std::int64_t body = position + 4;
        if (length > size - body || type == invalid_block) return std::nullopt;
        // STREAMINFO comes first; the stream cannot be read without it.
        if (block == 0) {
            if (type != stream_info || length < stream_info_size) return std::nullopt;
            const auto info = file.load(body, stream_info_size);
            if (!info || !read_stream_info(*info, summary)) return std::nullopt;
        } else if (type == vorbis_comment && !has_comment) {
            const auto comment = file.load(body, length);
            if (!comment || !read_vorbis_comment(*comment, summary)) return std::nullopt;
            has_comment = true;
        }
        position = body + length;
        if (last) break;
    }
    if (summary.duration > 0) {
        const unsigned __int128 audio_bits = static_cast<unsigned __int128>(size - position) * 8;
        summary.bitrate = static_cast<int>(std::min<unsigned __int128>(audio_bits / summary.duration / 1000,
                                                                       std::numeric_limits<int>::max()));
    }
    return summary;
}

}  // namespace formats
