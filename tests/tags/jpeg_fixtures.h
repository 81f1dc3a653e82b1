#pragma once
// JPEGs made in the test with the same library the covers are encoded with,
// and what a test wants to know of a JPEG: its size, chroma, colour space,
// frame marker and pixels.

#include <turbojpeg.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jpeg_fixtures {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

enum class Kind { Baseline, Progressive, Gray, Cmyk };

// Packed pixels in `format` (TJPF_RGB, TJPF_GRAY or TJPF_CMYK) as a JPEG.
inline std::string encode_jpeg(const std::vector<std::uint8_t>& pixels, int width, int height, int format,
                               int subsampling, int flags, int quality = 90) {
    const Handle encoder(tjInitCompress());
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(encoder.get(), pixels.data(), width, 0, height, format, &out, &size, subsampling, quality,
                    flags) != 0)
        throw std::runtime_error(tjGetErrorStr2(encoder.get()));
    std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    return bytes;
}

// The two halves' colours of a picture of `kind`, in its pixel format.
// CMYK is stored inverted, as Adobe's programs write it: 255 means no ink.
struct HalfColours {
    std::vector<std::uint8_t> left;
    std::vector<std::uint8_t> right;
    int format;
};

inline HalfColours half_colours(Kind kind) {
    switch (kind) {
        case Kind::Gray:
            return {{30}, {220}, TJPF_GRAY};
        case Kind::Cmyk:
            return {{255, 0, 0, 255}, {0, 0, 255, 255}, TJPF_CMYK};
        case Kind::Baseline:
        case Kind::Progressive:
            break;
    }
    return {{255, 0, 0}, {0, 0, 255}, TJPF_RGB};
}

// The left half red and the right half blue (grayscale: dark and light).
inline std::string two_colour_jpeg(int width, int height, Kind kind) {
    const HalfColours colours = half_colours(kind);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::vector<std::uint8_t>& colour = x < width / 2 ? colours.left : colours.right;
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
    return encode_jpeg(pixels, width, height, colours.format, kind == Kind::Gray ? TJSAMP_GRAY : TJSAMP_420,
                       kind == Kind::Progressive ? TJFLAG_PROGRESSIVE : 0);
}

// The start-of-frame marker's second byte: 0xC0 baseline, 0xC2 progressive;
// 0 when none comes before the picture data.
inline int frame_marker(std::string_view jpeg) {
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return marker;
        if (marker == 0xDA) return 0;  // picture data
        at += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8) +
              static_cast<unsigned char>(jpeg[at + 3]);
    }
    return 0;
}

struct Decoded {
    int width = 0;
    int height = 0;
    int subsampling = -1;
    int colour_space = -1;
    std::vector<std::uint8_t> rgb;

    std::array<int, 3> pixel(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

// Throws when the bytes do not decode.
inline Decoded decode(std::string_view jpeg) {
    const Handle decoder(tjInitDecompress());
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    Decoded picture;
    if (tjDecompressHeader3(decoder.get(), data, jpeg.size(), &picture.width, &picture.height,
                            &picture.subsampling, &picture.colour_space) != 0)
        throw std::runtime_error(tjGetErrorStr2(decoder.get()));
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    if (tjDecompress2(decoder.get(), data, jpeg.size(), picture.rgb.data(), picture.width, 0, picture.height,
                      TJPF_RGB, 0) != 0)
        throw std::runtime_error(tjGetErrorStr2(decoder.get()));
    return picture;
}

}  // namespace jpeg_fixtures
