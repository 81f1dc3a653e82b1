/*
 * Checks that area_resize makes each output pixel the mean of the source area it covers, weighting
 * partly covered source pixels by their share, and averages each channel on its own.
 */
#include "tags/area_resize.h"

#include <gtest/gtest.h>

namespace tags {
namespace {

TEST(AreaResize, EachPixelIsTheMeanOfTheAreaItCovers) {
    struct Case {
        const char* name;
        PixelImage source;  // one channel
        int width;
        int height;
        std::vector<std::uint8_t> expected;
    };
    // Worked means: halved, 0, 40, 80 and 120 average to 60, and 100, 100, 0 and 200 average to
    // 100. A third off, (0 + 0.5·90) / 1.5 = 30 and (0.5·90 + 180) / 1.5 = 150. To one pixel,
    // eight nines and a zero give 72 / 9 = 8.
    const Case cases[] = {
        {"halved both ways", {4, 2, 1, {0, 40, 100, 100, 80, 120, 0, 200}}, 2, 1, {60, 100}},
        // 1.5 source pixels per output pixel: the middle one is shared.
        {"a third off", {3, 1, 1, {0, 90, 180}}, 2, 1, {30, 150}},
        {"same size", {2, 2, 1, {1, 2, 3, 4}}, 2, 2, {1, 2, 3, 4}},
        {"to one pixel", {3, 3, 1, {9, 9, 9, 9, 9, 9, 9, 9, 0}}, 1, 1, {8}},
        {"doubled repeats", {2, 1, 1, {10, 20}}, 4, 1, {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        const PixelImage result = area_resize(c.source, c.width, c.height);
        EXPECT_EQ(result.width, c.width) << c.name;
        EXPECT_EQ(result.height, c.height) << c.name;
        EXPECT_EQ(result.pixels, c.expected) << c.name;
    }
}

TEST(AreaResize, ChannelsStayApart) {
    const PixelImage rgb{2, 1, 3, {255, 0, 10, 0, 255, 30}};
    // Two pixels of three channels. (255 + 0) / 2 = 127.5 is expected as 128, so a half rounds up,
    // and (10 + 30) / 2 = 20.
    EXPECT_EQ(area_resize(rgb, 1, 1).pixels, (std::vector<std::uint8_t>{128, 128, 20}));
}

}  // namespace
}  // namespace tags
