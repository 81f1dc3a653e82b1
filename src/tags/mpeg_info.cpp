#include "tags/mpeg_info.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tags/mpeg_header.h"

namespace tags {
namespace {

constexpr std::int64_t window_size = 512;

struct XingInfo {
    std::uint32_t frame_count = 0;
    bool found = false;
};

// Reads exact byte ranges of the stream; a range the stream cannot deliver is
// a read error of the stream itself.
void read_at(std::istream& stream, std::int64_t position, std::uint8_t* bytes, std::int64_t count) {
    stream.clear();
    stream.seekg(position);
    stream.read(reinterpret_cast<char*>(bytes), count);
    if (stream.gcount() != count) throw std::ios_base::failure("the stream ended before its size");
}

std::uint32_t read_be32(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// Looks for a Xing header in the `available` bytes from the frame start.
XingInfo find_xing(const std::uint8_t* frame, std::int64_t available, const MpegFrameHeader& header) {
    XingInfo xing;
    const int offset = xing_offset(header.Version, header.ChannelMode);
    if (offset + 12 > available || std::memcmp(frame + offset, "Xing", 4) != 0) return xing;
    xing.found = true;
    if ((frame[offset + 7] & 1) != 0) xing.frame_count = read_be32(frame + offset + 8);
    return xing;
}

// numerator / denominator rounded to the nearest integer, halves to even.
unsigned __int128 divide_rounded(unsigned __int128 numerator, unsigned __int128 denominator) {
    unsigned __int128 quotient = numerator / denominator;
    const unsigned __int128 twice_rest = 2 * (numerator % denominator);
    if (twice_rest > denominator || (twice_rest == denominator && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

// The 512-byte window the search moves through.
struct Window {
    std::uint8_t bytes[window_size];
    std::int64_t start = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return start + length; }
    bool holds(std::int64_t position, std::int64_t count) const {
        return position >= start && position + count <= end();
    }
    const std::uint8_t* at(std::int64_t position) const { return bytes + (position - start); }
    void fill(std::istream& stream, std::int64_t from, std::int64_t file_size) {
        start = from;
        length = std::min(window_size, file_size - from);
        read_at(stream, from, bytes, length);
    }
};

}  // namespace

TagResult TMpegInfo::LoadFromStream(std::istream& stream) {
    Valid = false;
    FirstHeaderPosition = -1;
    stream.clear();
    const std::int64_t start = stream.tellg();
    stream.seekg(0, std::ios::end);
    FileSize = stream.tellg();
    if (start < 0 || FileSize < 0) throw std::ios_base::failure("the stream has no position or size");

    // Measures the file from the confirmed frame at p; false when that meets
    // an arithmetic error (a zero divisor, or an average no bitrate can be).
    const auto measure = [this](std::int64_t p, const MpegFrameHeader& header, const XingInfo& xing) {
        const std::int64_t rest = FileSize - p;
        if (xing.found) {
            if (xing.frame_count == 0) return false;
            const std::int64_t audio = rest - header.FrameLength;
            const unsigned __int128 average =
                divide_rounded(static_cast<unsigned __int128>(Samplerate) * static_cast<std::uint64_t>(audio),
                               static_cast<unsigned __int128>(1000) * xing.frame_count *
                                   samples_per_frame_div8(header.Version, header.Layer));
            // An average beyond the field's range comes from a broken header.
            if (average > UINT16_MAX) return false;
            Bitrate = static_cast<std::uint16_t>(average);
            Vbr = true;
            if (Bitrate == 0) return false;
            Duration = static_cast<std::uint32_t>(audio * 8 / (std::int64_t{Bitrate} * 1000));
            Frames = static_cast<std::int32_t>(xing.frame_count);
            return true;
        }
        Frames =
            static_cast<std::int32_t>(divide_rounded(static_cast<std::uint64_t>(rest), header.FrameLength));
        Bitrate = static_cast<std::uint16_t>(header.Bitrate);
        Vbr = false;
        if (Bitrate == 0) return false;
        Duration = static_cast<std::uint32_t>(rest * 8 / (std::int64_t{Bitrate} * 1000));
        return true;
    };

    Window window;
    std::vector<std::uint8_t> frame_buffer;
    for (std::int64_t p = start; p + 4 <= FileSize; ++p) {
        // The window always holds the candidate's four header bytes.
        if (!window.holds(p, 5) && window.end() < FileSize) window.fill(stream, p, FileSize);
        const std::uint8_t* candidate = window.at(p);
        if (!is_mpeg_sync(candidate[0], candidate[1])) continue;
        const MpegFrameHeader header = parse_mpeg_header(candidate);
        if (!header.Valid) continue;

        const std::int64_t length = header.FrameLength;
        if (p + length + 3 >= FileSize) continue;
        const std::uint8_t* frame = candidate;
        std::int64_t available = window.end() - p;
        if (!window.holds(p + length, 4)) {
            frame_buffer.resize(static_cast<std::size_t>(length + 4));
            read_at(stream, p, frame_buffer.data(), length + 4);
            frame = frame_buffer.data();
            available = length + 4;
        }
        const XingInfo xing = find_xing(frame, available, header);
        const MpegFrameHeader second = parse_mpeg_header(frame + length);
        if (!second.Valid) continue;

        const std::int64_t third = p + length + second.FrameLength;
        if (third + 3 > FileSize) continue;
        std::uint8_t sync[2];
        if (window.holds(third, 2)) {
            std::memcpy(sync, window.at(third), 2);
        } else {
            read_at(stream, third, sync, 2);
        }
        if (!is_mpeg_sync(sync[0], sync[1])) continue;

        Version = header.Version;
        Layer = header.Layer;
        Protection = header.Protection;
        Samplerate = header.Samplerate;
        ChannelMode = header.ChannelMode;
        ModeExtension = header.ModeExtension;
        Copyright = header.Copyright;
        Original = header.Original;
        Emphasis = header.Emphasis;
        if (!measure(p, header, xing)) continue;

        Valid = true;
        FirstHeaderPosition = p;
        return TagResult::Success;
    }
    return TagResult::NoMpegFrame;
}

}  // namespace tags
