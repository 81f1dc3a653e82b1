#include "tags/format_summary.h"

#include <algorithm>
#include <limits>

#include "tags/id3v2_tag_header.h"
#include "tags/vorbis_comment.h"

namespace tags {
namespace {

// A block header that is not held yet is read with this much of what follows,
// so the small blocks at the start of a stream come in one read, while of a
// picture no more than this is read.
constexpr std::int64_t read_ahead = 4 * 1024;
// Streams hold a handful of metadata blocks; a chain of empty ones through a
// large file is damage, not metadata.
constexpr int most_blocks = 1024;
constexpr std::int64_t stream_info_size = 34;

enum BlockType : std::uint8_t { stream_info = 0, vorbis_comment = 4, invalid_block = 127 };

std::uint32_t read_be24(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2];
}

// Sample rate, channels and length from the STREAMINFO body; false for a rate
// of zero, which no stream has.
bool read_stream_info(const std::uint8_t* b, FormatSummary& summary) {
    const std::uint32_t rate = (std::uint32_t{b[10]} << 12) | (std::uint32_t{b[11]} << 4) | (b[12] >> 4);
    if (rate == 0) return false;
    const std::uint64_t samples = (std::uint64_t{b[13] & 0x0Fu} << 32) | (std::uint64_t{b[14]} << 24) |
                                  (std::uint64_t{b[15]} << 16) | (std::uint64_t{b[16]} << 8) | b[17];
    summary.samplerate = static_cast<std::int32_t>(rate);
    summary.channels = ((b[12] >> 1) & 0x07) + 1;
    summary.duration = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(samples / rate, std::numeric_limits<std::uint32_t>::max()));
    return true;
}

}  // namespace

std::optional<FormatSummary> read_flac_summary(ByteSource& bytes) {
    const std::int64_t size = bytes.size();
    const std::int64_t first = std::min<std::int64_t>(size, 10);
    bytes.hold(0, first, read_ahead);
    std::int64_t start = 0;
    const ID3v2Header id3 = parse_id3v2_header(bytes.view(0, first));
    if (id3.result == TagResult::Success) start = id3.tag_size;
    if (start > size - 4) return std::nullopt;
    bytes.hold(start, 4, read_ahead);
    if (bytes.view(start, 4) != "fLaC") return std::nullopt;

    FormatSummary summary;
    summary.format = "FLAC";
    bool has_comment = false;
    std::int64_t position = start + 4;
    for (int block = 0;; ++block) {
        if (block == most_blocks || position > size - 4) return std::nullopt;
        bytes.hold(position, 4, read_ahead);
        const std::uint8_t* header = bytes.at(position);
        const bool last = (header[0] & 0x80) != 0;
        const auto type = static_cast<std::uint8_t>(header[0] & 0x7F);
        const std::int64_t length = read_be24(header + 1);
        const std::int64_t body = position + 4;
        if (length > size - body || type == invalid_block) return std::nullopt;
        // STREAMINFO comes first; the stream cannot be read without it.
        if (block == 0) {
            if (type != stream_info || length < stream_info_size) return std::nullopt;
            bytes.hold(body, stream_info_size, read_ahead);
            if (!read_stream_info(bytes.at(body), summary)) return std::nullopt;
        } else if (type == vorbis_comment && !has_comment) {
            bytes.hold(body, length, read_ahead);
            if (!read_vorbis_comment(bytes.view(body, length), summary)) return std::nullopt;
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

}  // namespace tags
