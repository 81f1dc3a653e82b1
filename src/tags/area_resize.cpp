/*
 * Shrinks a packed 8-bit image by area averaging in two separable passes. `spans` works out, for
 * each output column and each output row, which source pixels contribute and with what weight.
 * `area_resize` first blends every source row into a float buffer of the new width, then blends
 * those rows down to the new height. Rounding to bytes happens only once, at the end, so the first
 * pass loses no precision.
 */
#include "tags/area_resize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tags {
namespace {

// How much of each source pixel goes into one output pixel along one axis.
struct Span {
    int first = 0;               // first source pixel that contributes
    std::vector<float> weights;  // for first, first + 1, ...; they add up to 1
};

// Example: 5 source pixels to 2 gives a step of 2.5. Output 0 covers 0..2.5, so first is 0 with
// weights 0.4, 0.4, 0.2. Output 1 covers 2.5..5, so first is 2 with weights 0.2, 0.4, 0.4.
std::vector<Span> spans(int source_length, int target_length) {
    const double step = static_cast<double>(source_length) / target_length;
    std::vector<Span> result(static_cast<std::size_t>(target_length));
    for (int out = 0; out < target_length; ++out) {
        const double begin = out * step;
        // Keeps floating error in the last span from reaching past the source's end.
        const double end = std::min<double>((out + 1) * step, source_length);
        Span& span = result[static_cast<std::size_t>(out)];
        // When enlarging, a span covers part of one pixel. For example, 2 to 4 gives output 1 the
        // range 0.5..1, with first 0 and weight 1.
        span.first = std::min(static_cast<int>(begin), source_length - 1);
        for (int in = span.first; in < source_length && in < end; ++in) {
            const double covered = std::min<double>(in + 1, end) - std::max<double>(in, begin);
            span.weights.push_back(static_cast<float>(covered / step));
        }
    }
    return result;
}

}  // namespace

PixelImage area_resize(const PixelImage& source, int width, int height) {
    const int channels = source.channels;
    const std::vector<Span> columns = spans(source.width, width);
    const std::vector<Span> rows = spans(source.height, height);

    // Rows first narrowed to the new width, then those rows averaged down.
    const std::size_t narrow_row = static_cast<std::size_t>(width) * channels;
    // Starts at zero because the loop below only adds into it.
    std::vector<float> narrow(narrow_row * static_cast<std::size_t>(source.height), 0.0F);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = &source.pixels[static_cast<std::size_t>(y) * source.width * channels];
        float* out = &narrow[static_cast<std::size_t>(y) * narrow_row];
        for (int x = 0; x < width; ++x) {
            const Span& span = columns[static_cast<std::size_t>(x)];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* pixel = in + (static_cast<std::size_t>(span.first) + k) * channels;
                for (int c = 0; c < channels; ++c) out[x * channels + c] += span.weights[k] * pixel[c];
            }
        }
    }

    PixelImage result{width, height, channels, {}};
    result.pixels.resize(narrow_row * static_cast<std::size_t>(height));
    std::vector<float> sum(narrow_row);
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[static_cast<std::size_t>(y)];
        // Cleared for each output row, since it is reused across rows.
        std::fill(sum.begin(), sum.end(), 0.0F);
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const float* in = &narrow[(static_cast<std::size_t>(span.first) + k) * narrow_row];
            for (std::size_t i = 0; i < narrow_row; ++i) sum[i] += span.weights[k] * in[i];
        }
        std::uint8_t* out = &result.pixels[static_cast<std::size_t>(y) * narrow_row];
        for (std::size_t i = 0; i < narrow_row; ++i)
            out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
    }
    return result;
}

}  // namespace tags
