#include "tags/cover_picture.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "tags/area_resize.h"

namespace tags {
namespace {

// Bigger pictures are refused: their decoding alone would take hundreds of
// megabytes, and a header may claim such a size over a few bytes of data.
constexpr std::int64_t largest_picture_pixels = 64'000'000;

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using Buffer = std::unique_ptr<unsigned char, BufferDeleter>;

// The decoder's smallest scaling factor that leaves at least `target_long` on
// the long side, so the exact size is reached by averaging down from there.
tjscalingfactor coarse_factor(int long_side, int target_long) {
    tjscalingfactor best{1, 1};
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const tjscalingfactor& f = factors[i];
        const bool shrinks = f.num <= f.denom;
        const bool large_enough = std::int64_t{long_side} * f.num >= std::int64_t{target_long} * f.denom;
        const bool smaller_than_best = std::int64_t{f.num} * best.denom < std::int64_t{best.num} * f.denom;
        if (shrinks && large_enough && smaller_than_best) best = f;
    }
    return best;
}

// CMYK as Adobe's programs store it in JPEGs (inverted: 255 is no ink) to RGB.
PixelImage rgb_from_inverted_cmyk(const PixelImage& cmyk) {
    PixelImage rgb{cmyk.width, cmyk.height, 3, {}};
    rgb.pixels.resize(static_cast<std::size_t>(cmyk.width) * cmyk.height * 3);
    for (std::size_t i = 0, o = 0; i < cmyk.pixels.size(); i += 4, o += 3) {
        const int k = cmyk.pixels[i + 3];
        for (int c = 0; c < 3; ++c) rgb.pixels[o + c] = static_cast<std::uint8_t>(cmyk.pixels[i + c] * k / 255);
    }
    return rgb;
}

struct Decoded {
    PixelImage image;  // at the coarse step's size
    int source_width = 0;
    int source_height = 0;
};

// The picture decoded at the smallest of the decoder's sizes that is still
// at least `max_side` on the long side (or at its own size when smaller).
std::optional<Decoded> decode(std::string_view jpeg_bytes, int max_side) {
    const Handle decoder(tjInitDecompress());
    if (!decoder) return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg_bytes.data());
    const auto size = static_cast<unsigned long>(jpeg_bytes.size());
    Decoded result;
    int subsampling = 0;
    int colour_space = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &result.source_width, &result.source_height,
                            &subsampling, &colour_space) != 0 ||
        result.source_width < 1 || result.source_height < 1 ||
        std::int64_t{result.source_width} * result.source_height > largest_picture_pixels)
        return std::nullopt;

    const tjscalingfactor factor =
        coarse_factor(std::max(result.source_width, result.source_height), max_side);
    const bool cmyk = colour_space == TJCS_CMYK || colour_space == TJCS_YCCK;
    PixelImage& image = result.image;
    image = {TJSCALED(result.source_width, factor), TJSCALED(result.source_height, factor), cmyk ? 4 : 3, {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * image.channels);
    // A warning (say, a few stray bytes or data that ends early) still leaves a
    // picture, as every viewer shows it; only a fatal error has none.
    if (tjDecompress2(decoder.get(), data, size, image.pixels.data(), image.width, 0, image.height,
                      cmyk ? TJPF_CMYK : TJPF_RGB, TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(decoder.get()) != TJERR_WARNING)
        return std::nullopt;
    if (cmyk) image = rgb_from_inverted_cmyk(image);
    return result;
}

bool is_png(std::string_view bytes) {
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

// A PNG at its own size, in RGB: libpng's simplified reader turns every
// bit depth, palette and grey level into it, and lays transparency on white.
std::optional<Decoded> decode_png(std::string_view png_bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, png_bytes.data(), png_bytes.size()) == 0) return std::nullopt;
    const std::unique_ptr<png_image, decltype(&png_image_free)> reading(&png, &png_image_free);
    if (png.width < 1 || png.height < 1 || std::int64_t{png.width} * png.height > largest_picture_pixels)
        return std::nullopt;
    png.format = PNG_FORMAT_RGB;
    Decoded result;
    result.source_width = static_cast<int>(png.width);
    result.source_height = static_cast<int>(png.height);
    result.image = {result.source_width, result.source_height, 3, {}};
    result.image.pixels.resize(PNG_IMAGE_SIZE(png));
    const png_color white{255, 255, 255};
    if (png_image_finish_read(&png, &white, result.image.pixels.data(), 0, nullptr) == 0) return std::nullopt;
    return result;
}

std::optional<std::string> encode(const PixelImage& image, int quality) {
    const Handle encoder(tjInitCompress());
    if (!encoder) return std::nullopt;
    unsigned char* output = nullptr;
    unsigned long output_size = 0;
    const int failed = tjCompress2(encoder.get(), image.pixels.data(), image.width, 0, image.height, TJPF_RGB,
                                   &output, &output_size, TJSAMP_420, quality, 0);
    const Buffer owned(output);
    if (failed != 0 || !owned) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(owned.get()), output_size);
}

std::optional<std::string> encode_baseline(std::string_view picture_bytes, int max_side, int quality) {
    if (max_side < 1) return std::nullopt;
    std::optional<Decoded> decoded =
        is_png(picture_bytes) ? decode_png(picture_bytes) : decode(picture_bytes, max_side);
    if (!decoded) return std::nullopt;

    // The size follows from the source's own sides, so the coarse step's
    // rounding does not skew the aspect ratio.
    const int long_side = std::max(decoded->source_width, decoded->source_height);
    PixelImage& image = decoded->image;
    if (long_side > max_side) {
        const auto shrink = [&](int side) {
            const std::int64_t rounded = (std::int64_t{side} * max_side * 2 + long_side) / (2 * std::int64_t{long_side});
            return std::max(1, static_cast<int>(rounded));
        };
        const int width = shrink(decoded->source_width);
        const int height = shrink(decoded->source_height);
        if (width != image.width || height != image.height) image = area_resize(image, width, height);
    }
    return encode(image, std::clamp(quality, 1, 100));
}

// Covers made before, by what they were made of. A pass works out an
// album's copies several times (whether one is there already, the copy, the
// verify), each song carrying the same cover: it is made once. Kept within a
// memory budget, the oldest going first.
class MadeCovers {
public:
    struct Key {
        std::size_t hash = 0;  // of the source's bytes
        std::size_t size = 0;
        int max_side = 0;
        int quality = 0;
        bool operator==(const Key&) const = default;
    };

    std::optional<std::optional<std::string>> find(const Key& key) {
        const std::lock_guard lock(mutex_);
        const auto it = made_.find(key);
        if (it == made_.end()) return std::nullopt;
        return it->second;
    }

    void keep(const Key& key, const std::optional<std::string>& made) {
        const std::lock_guard lock(mutex_);
        if (!made_.emplace(key, made).second) return;
        order_.push_back(key);
        bytes_ += made ? made->size() : 0;
        while (bytes_ > budget && !order_.empty()) {
            const auto oldest = made_.find(order_.front());
            bytes_ -= oldest->second ? oldest->second->size() : 0;
            made_.erase(oldest);
            order_.pop_front();
        }
    }

private:
    static constexpr std::size_t budget = 32 << 20;
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash ^ (key.size << 1) ^ key.max_side; }
    };
    std::mutex mutex_;
    std::unordered_map<Key, std::optional<std::string>, KeyHash> made_;
    std::deque<Key> order_;
    std::size_t bytes_ = 0;
};

}  // namespace

std::optional<std::string> baseline_jpeg(std::string_view picture_bytes, int max_side, int quality) {
    static MadeCovers covers;
    const MadeCovers::Key key{std::hash<std::string_view>()(picture_bytes), picture_bytes.size(), max_side,
                              quality};
    if (auto made = covers.find(key)) return std::move(*made);
    std::optional<std::string> made = encode_baseline(picture_bytes, max_side, quality);
    covers.keep(key, made);
    return made;
}

}  // namespace tags
