// Any bytes as a cover picture (the first byte picks the bound of the long
// side, 1 to 256): a picture that comes out must be a baseline JPEG of at most
// that size, which decodes again.
#include <turbojpeg.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tags/cover_picture.h"

namespace {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

bool is_baseline(const std::string& jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xC0) return true;
        if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC) return false;
        at += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8) +
              static_cast<unsigned char>(jpeg[at + 3]);
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int max_side = 1 + data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::optional<std::string> cover = tags::baseline_jpeg(bytes, max_side);
    if (!cover) return 0;

    if (!is_baseline(*cover)) std::abort();
    const std::unique_ptr<void, HandleDeleter> decoder(tjInitDecompress());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colour_space = 0;
    if (tjDecompressHeader3(decoder.get(), reinterpret_cast<const unsigned char*>(cover->data()), cover->size(),
                            &width, &height, &subsampling, &colour_space) != 0 ||
        width < 1 || height < 1 || std::max(width, height) > max_side || subsampling != TJSAMP_420)
        std::abort();
    if (!tags::baseline_jpeg(*cover, max_side)) std::abort();
    return 0;
}
