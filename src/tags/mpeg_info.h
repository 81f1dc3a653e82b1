#pragma once
// Analysis of the audio part of an MPEG audio file: where the first real
// frame is, its format, and the file's bitrate, frame count and playtime.

#include <array>
#include <cstdint>
#include <istream>

#include "platform/byte_source.h"
#include "tags/tag_result.h"

namespace tags {

class TMpegInfo {
public:
    std::int64_t FileSize = 0;  // the whole stream, in bytes
    int Version = 0;            // 1 = MPEG-1, 2 = MPEG-2, 3 = MPEG 2.5
    int Layer = 0;
    bool Protection = false;    // the frames carry a CRC
    std::uint16_t Bitrate = 0;  // kbit/s; the average for a Xing file
    std::uint32_t Samplerate = 0;
    std::uint8_t ChannelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    std::uint8_t ModeExtension = 0;
    bool Copyright = false;
    bool Original = false;
    std::uint8_t Emphasis = 0;
    std::int32_t Frames = 0;
    std::uint32_t Duration = 0;  // whole seconds
    bool Vbr = false;            // the values come from a Xing header
    bool Valid = false;
    std::int64_t FirstHeaderPosition = 0;  // -1 after a search that found nothing

    // Analyses the stream from its current position to its end: Success or
    // NoMpegFrame. The position afterwards is unspecified. A stream that
    // cannot deliver the bytes its size promises throws std::ios_base::failure.
    TagResult LoadFromStream(std::istream& stream);
    // The same from `start` to the end of `file`, through its buffer: a file
    // whose first frames it holds already is analysed without another read.
    TagResult LoadFromBytes(platform::ByteSource& file, std::int64_t start);
};

inline constexpr std::array<const char*, 4> ChannelModeTexts{
    "Stereo", "Joint stereo", "Dual channel (Stereo)", "Single channel (Mono)"};
inline constexpr std::array<const char*, 4> EmphasisTexts{"None", "50/15ms", "reserved", "CCIT J.17"};
// By layer (1 and 2 alike, then 3) and mode extension.
inline constexpr std::array<std::array<const char*, 4>, 2> ModeExtensionTexts{{
    {"bands 4 to 31", "bands 8 to 32", "bands 12 to 31", "bands 16 to 31"},
    {"IS:off, MS:off", "IS:on, MS:off", "IS:off, MS:on", "IS:on, MS:on"},
}};
constexpr const char* mode_extension_text(int layer, std::uint8_t mode_extension) {
    return ModeExtensionTexts[layer == 3 ? 1 : 0][mode_extension & 3];
}

}  // namespace tags
