// Covers re-encoded for a device copy: the time of baseline_jpeg per cover,
// for square progressive covers of 1000 and 3000 pixels (as stores and
// scanners make them) brought down to 500 pixels. The pictures are smooth
// colour gradients with fine noise on top, so the decoder has real detail
// to work through, as in a photograph.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jpeg_fixtures.h"
#include "tags/cover_picture.h"

namespace {

std::string photo_like_cover(int side) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(side) * side * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525 + 1013904223;
            const int grain = static_cast<int>(noise >> 28) - 8;
            pixels.push_back(static_cast<std::uint8_t>(x * 200 / side + 20 + grain));
            pixels.push_back(static_cast<std::uint8_t>(y * 200 / side + 20 + grain));
            pixels.push_back(static_cast<std::uint8_t>((x + y) * 100 / side + 20 + grain));
        }
    return jpeg_fixtures::encode_jpeg(pixels, side, side, TJPF_RGB, TJSAMP_420, TJFLAG_PROGRESSIVE, 90);
}

void baseline_cover(benchmark::State& state) {
    const std::string cover = photo_like_cover(static_cast<int>(state.range(0)));
    std::size_t made = 0;
    // Two sizes in turn: the same cover asked again right away is made only once.
    int side = 500;
    for (auto _ : state) {
        side = side == 500 ? 499 : 500;
        const std::optional<std::string> small = tags::baseline_jpeg(cover, side);
        made = small ? small->size() : 0;
        benchmark::DoNotOptimize(made);
    }
    state.counters["source_KiB"] = static_cast<double>(cover.size()) / 1024;
    state.counters["made_KiB"] = static_cast<double>(made) / 1024;
}

}  // namespace

BENCHMARK(baseline_cover)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
