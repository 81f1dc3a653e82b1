#pragma once
// Shrinking a packed 8-bit image by area averaging: every output pixel is the
// mean of the source area it covers, partly covered source pixels counting
// with the part they contribute. Plain and sharp enough for covers a few
// hundred pixels wide, and free of the aliasing of picking pixels.

#include <cstdint>
#include <vector>

namespace tags {

struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 3;                  // bytes per pixel, rows packed without gaps
    std::vector<std::uint8_t> pixels;  // width * height * channels
};

// `source` resized to `width` x `height` (both at least 1). Meant for
// shrinking; a larger size repeats source pixels.
PixelImage area_resize(const PixelImage& source, int width, int height);

}  // namespace tags
