/*
 * Tests `baseline_jpeg`, which decodes a JPEG or PNG cover and re-encodes it as a baseline JPEG
 * whose longer side fits a bound. Each test builds its source in memory, either with the
 * `jpeg_fixtures` helpers or with `two_colour_png`, and checks the result through
 * `jpeg_fixtures::decode`: its size, its start-of-frame marker, its chroma layout and colour
 * space, and the colour at one point in each half. The pictures are split into a left and a right
 * half of different colours, so a flipped, shifted or badly scaled result shows as a wrong colour
 * at those points. Inputs that cannot be decoded must give an empty optional rather than a
 * picture.
 */
#include "tags/cover_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "jpeg_fixtures.h"

namespace tags {
namespace {

using jpeg_fixtures::Kind;
using namespace std::string_literals;

// Each colour channel within `tolerance` of the expected one.
void expect_colour(const std::array<int, 3>& pixel, const std::array<int, 3>& expected, const std::string& where) {
    // A tolerance of 40 per channel leaves room for JPEG loss and chroma blur near the halves'
    // border, but still tells red from blue and the dark grey from the light one.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], expected[c], 40) << where << " channel " << c;
}

TEST(CoverPicture, BecomesABaselineColourJpegWithinTheLongSide) {
    struct Case {
        const char* name;
        int width;
        int height;
        Kind kind;
        int expected_width;
        int expected_height;
    };
    // The long side is scaled to 500 and the short side rounded to nearest. For example, 1200 x
    // 800 gives 800 * 500 / 1200 = 333.3, so 333; 1000 x 3 gives 1.5, so 2; 2000 x 1 gives 0.25,
    // which is kept at 1 so the strip does not vanish. Pictures already within the bound keep
    // their size.
    const Case cases[] = {
        {"progressive, landscape", 1200, 800, Kind::Progressive, 500, 333},
        {"baseline, smaller than the bound", 300, 200, Kind::Baseline, 300, 200},
        {"grayscale", 640, 480, Kind::Gray, 500, 375},
        {"CMYK, portrait", 800, 1200, Kind::Cmyk, 333, 500},
        {"exactly the bound", 500, 500, Kind::Progressive, 500, 500},
        {"a thin strip keeps a pixel", 2000, 1, Kind::Baseline, 500, 1},
        {"an odd ratio rounds", 1000, 3, Kind::Baseline, 500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> cover =
            baseline_jpeg(jpeg_fixtures::two_colour_jpeg(c.width, c.height, c.kind), 500);
        ASSERT_TRUE(cover.has_value());
        // 0xC0 is the JPEG baseline start-of-frame marker, so a progressive source must not come
        // out progressive.
        EXPECT_EQ(jpeg_fixtures::frame_marker(*cover), 0xC0) << "baseline, not progressive";
        const jpeg_fixtures::Decoded picture = jpeg_fixtures::decode(*cover);
        EXPECT_EQ(picture.width, c.expected_width);
        EXPECT_EQ(picture.height, c.expected_height);
        // Every output, whatever the source kind (grayscale and CMYK included), must be 4:2:0
        // YCbCr colour.
        EXPECT_EQ(picture.subsampling, TJSAMP_420);
        EXPECT_EQ(picture.colour_space, TJCS_YCbCr);
        // The halves stay where they were, in their colours.
        const std::array<int, 3> left = c.kind == Kind::Gray ? std::array{30, 30, 30} : std::array{255, 0, 0};
        const std::array<int, 3> right = c.kind == Kind::Gray ? std::array{220, 220, 220} : std::array{0, 0, 255};
        // Points one eighth in from each side sit well inside each half, away from the border
        // blur.
        expect_colour(picture.pixel(picture.width / 8, picture.height / 2), left, "left");
        expect_colour(picture.pixel(picture.width * 7 / 8, picture.height / 2), right, "right");
    }
}

TEST(CoverPicture, QualityAndBoundChangeTheResult) {
    const std::string source = jpeg_fixtures::two_colour_jpeg(900, 600, Kind::Progressive);
    // A bound of 120 on 900 x 600 gives 120 x 80.
    const jpeg_fixtures::Decoded small = jpeg_fixtures::decode(*baseline_jpeg(source, 120));
    EXPECT_EQ(small.width, 120);
    EXPECT_EQ(small.height, 80);
    // With the same bound, a third argument of 20 must give fewer bytes than 95.
    EXPECT_LT(baseline_jpeg(source, 500, 20)->size(), baseline_jpeg(source, 500, 95)->size());
}

TEST(CoverPicture, TheSameCoverAskedAgainGivesTheSamePictureAndAnotherItsOwn) {
    // An album's songs ask for one cover in a row; the next album's cover follows.
    const std::string first = jpeg_fixtures::two_colour_jpeg(900, 600, Kind::Progressive);
    const std::string second = jpeg_fixtures::two_colour_jpeg(600, 900, Kind::Progressive);
    // The same source and bound must give byte-identical output, even after a different picture
    // has been converted in between.
    const std::string made = *baseline_jpeg(first, 300);
    EXPECT_EQ(*baseline_jpeg(first, 300), made);
    const jpeg_fixtures::Decoded other = jpeg_fixtures::decode(*baseline_jpeg(second, 300));
    // The portrait 600 x 900 fits 300 on its height: 600 * 300 / 900 = 200.
    EXPECT_EQ(other.width, 200);
    EXPECT_EQ(other.height, 300);
    EXPECT_EQ(*baseline_jpeg(first, 300), made);
    // Forty bytes of a JPEG hold no picture, so the call gives nothing.
    EXPECT_FALSE(baseline_jpeg(first.substr(0, 40), 300).has_value());
}

// A PNG of `width` x `height` in libpng's `format`, its left half red, its
// right half blue and, where the format has alpha, see-through.
std::string two_colour_png(int width, int height, png_uint_32 format) {
    // The simplified libpng write API needs a zeroed `png_image` with its version set before
    // width, height and format.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = format;
    // Gray and gray-with-alpha formats have one or two channels. Colour formats have three or
    // four, with alpha, where present, in the last channel.
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The row offset is computed in `std::size_t` so that `y * width` cannot overflow
            // `int` on large pictures.
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
            const bool left = x < width / 2;
            if (channels <= 2)
                pixel[0] = left ? 30 : 220;
            else {
                pixel[0] = left ? 255 : 0;
                pixel[1] = 0;
                pixel[2] = left ? 0 : 255;
            }
            // The left half is opaque (255) and the right half fully transparent (0).
            if (format & PNG_FORMAT_FLAG_ALPHA) pixel[channels - 1] = left ? 255 : 0;
        }
    png_alloc_size_t size = 0;
    // A first call with a null buffer only reports the encoded size in `size`. The second call
    // writes into a buffer of that size and may shrink `size`, hence the resize.
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr), 0);
    bytes.resize(size);
    return bytes;
}

TEST(CoverPicture, APngBecomesABaselineJpegLaidOnWhite) {
    struct Case {
        const char* name;
        png_uint_32 format;
        int width;
        int height;
        std::array<int, 3> left;
        std::array<int, 3> right;
    };
    const Case cases[] = {
        {"colour", PNG_FORMAT_RGB, 800, 400, {255, 0, 0}, {0, 0, 255}},
        {"see-through right half", PNG_FORMAT_RGBA, 800, 400, {255, 0, 0}, {255, 255, 255}},
        {"grey, smaller than the bound", PNG_FORMAT_GRAY, 200, 100, {30, 30, 30}, {220, 220, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> cover =
            baseline_jpeg(two_colour_png(c.width, c.height, c.format), 500);
        ASSERT_TRUE(cover.has_value());
        EXPECT_EQ(jpeg_fixtures::frame_marker(*cover), 0xC0) << "baseline, not progressive";
        const jpeg_fixtures::Decoded picture = jpeg_fixtures::decode(*cover);
        EXPECT_EQ(picture.width, std::min(c.width, 500));
        // Heights here divide exactly: 800 x 400 gives 500 * 400 / 800 = 250, and 200 x 100 stays
        // 200 * 100 / 200 = 100.
        EXPECT_EQ(picture.height, std::min(c.width, 500) * c.height / c.width);
        expect_colour(picture.pixel(picture.width / 8, picture.height / 2), c.left, "left");
        expect_colour(picture.pixel(picture.width * 7 / 8, picture.height / 2), c.right, "right");
    }
}

TEST(CoverPicture, RefusesWhatIsNotADecodablePicture) {
    const std::string jpeg = jpeg_fixtures::two_colour_jpeg(64, 48, Kind::Baseline);
    // The frame header's height and width fields, claiming 10000 x 10000.
    std::string huge = jpeg;
    // 0xFF 0xC0 opens the baseline frame header. After the marker come a two-byte length and a
    // one-byte precision, so the height starts 5 bytes in, followed by the width.
    const std::size_t frame = huge.find("\xFF\xC0"s);
    ASSERT_NE(frame, std::string::npos);
    huge.replace(frame + 5, 4, "\x27\x10\x27\x10"s);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"PNG without its data", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0"s},
        {"PNG cut inside the picture", two_colour_png(64, 48, PNG_FORMAT_RGB).substr(0, 60)},
        {"start-of-image only", "\xFF\xD8"s},
        {"cut inside the headers", jpeg.substr(0, 40)},
        {"more than 64 million pixels", huge},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(baseline_jpeg(bytes, 500).has_value()) << name;
    // A bound of zero leaves no size to scale to and is refused whatever the input.
    EXPECT_FALSE(baseline_jpeg(jpeg, 0).has_value()) << "no side to fit";
}

TEST(CoverPicture, APictureCutInItsDataStillShows) {
    // Viewers show what arrived of a picture whose data ends early; so do we.
    const std::string jpeg = jpeg_fixtures::two_colour_jpeg(640, 480, Kind::Baseline);
    // Keeping three quarters of the bytes cuts into the scan data after complete headers. A result
    // is still expected at the scaled width, 640 to 500.
    const std::optional<std::string> cover = baseline_jpeg(jpeg.substr(0, jpeg.size() * 3 / 4), 500);
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(jpeg_fixtures::decode(*cover).width, 500);
}

}  // namespace
}  // namespace tags
