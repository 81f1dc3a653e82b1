#include "tags/mpeg_info.h"

#include <algorithm>
#include <cstring>

#include "tags/mpeg_header.h"

namespace tags {
namespace {

// The search reads on in steps of this size through bytes that hold no frame.
constexpr std::int64_t search_step = 16 * 1024;

struct XingInfo {
    std::uint32_t frame_count = 0;
    bool found = false;
};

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

// How many bytes from the candidate at `p` the Xing test may look at: those
// of the 512-byte window the search has always moved through when it holds
// the whole frame and the next header, otherwise the frame and the next
// header alone. The window is re-read at the candidate 4 bytes before its end,
// so it starts every 508 bytes from the search's start. Only a frame shorter
// than the Xing header's place can tell the two apart; such files keep the
// result they have always had.
std::int64_t xing_reach(std::int64_t search_start, std::int64_t p, std::int64_t frame_length,
                        std::int64_t file_size) {
    constexpr std::int64_t window = 512;
    constexpr std::int64_t window_step = window - 4;
    const std::int64_t window_start = search_start + (p - search_start) / window_step * window_step;
    const std::int64_t window_end = std::min(window_start + window, file_size);
    return p + frame_length + 4 <= window_end ? window_end - p : frame_length + 4;
}

// numerator / denominator rounded to the nearest integer, halves to even.
unsigned __int128 divide_rounded(unsigned __int128 numerator, unsigned __int128 denominator) {
    unsigned __int128 quotient = numerator / denominator;
    const unsigned __int128 twice_rest = 2 * (numerator % denominator);
    if (twice_rest > denominator || (twice_rest == denominator && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

}  // namespace

TagResult TMpegInfo::LoadFromStream(std::istream& stream) {
    stream.clear();
    const std::int64_t start = stream.tellg();
    platform::StreamBytes bytes(stream);
    if (start < 0) throw std::ios_base::failure("the stream has no position");
    return LoadFromBytes(bytes, start);
}

TagResult TMpegInfo::LoadFromBytes(platform::ByteSource& file, std::int64_t start) {
    Valid = false;
    FirstHeaderPosition = -1;
    FileSize = file.size();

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

    for (std::int64_t p = start; p + 4 <= FileSize; ++p) {
        // Whatever lies before the candidate is never looked at again.
        file.release_before(p);
        if (!file.holds(p, 4)) file.load(p, std::min(search_step, FileSize - p));
        const std::uint8_t* candidate = file.at(p);
        if (!is_mpeg_sync(candidate[0], candidate[1])) continue;
        const MpegFrameHeader header = parse_mpeg_header(candidate);
        if (!header.Valid) continue;

        const std::int64_t length = header.FrameLength;
        if (p + length + 3 >= FileSize) continue;
        // The reach covers the frame and the next header.
        const std::int64_t reach = xing_reach(start, p, length, FileSize);
        file.load(p, reach);
        const std::uint8_t* frame = file.at(p);
        const XingInfo xing = find_xing(frame, reach, header);
        const MpegFrameHeader second = parse_mpeg_header(frame + length);
        if (!second.Valid) continue;

        const std::int64_t third = p + length + second.FrameLength;
        if (third + 3 > FileSize) continue;
        file.load(third, 2);
        const std::uint8_t* sync = file.at(third);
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
