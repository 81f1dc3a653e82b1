#include "tags/cover_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "jpeg_fixtures.h"

namespace tags {
namespace {

using jpeg_fixtures::Kind;
using namespace std::string_literals;

// Each colour channel within `tolerance` of the expected one.
void expect_colour(const std::array<int, 3>& pixel, const std::array<int, 3>& expected, const std::string& where) {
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
        EXPECT_EQ(jpeg_fixtures::frame_marker(*cover), 0xC0) << "baseline, not progressive";
        const jpeg_fixtures::Decoded picture = jpeg_fixtures::decode(*cover);
        EXPECT_EQ(picture.width, c.expected_width);
        EXPECT_EQ(picture.height, c.expected_height);
        EXPECT_EQ(picture.subsampling, TJSAMP_420);
        EXPECT_EQ(picture.colour_space, TJCS_YCbCr);
        // The halves stay where they were, in their colours.
        const std::array<int, 3> left = c.kind == Kind::Gray ? std::array{30, 30, 30} : std::array{255, 0, 0};
        const std::array<int, 3> right = c.kind == Kind::Gray ? std::array{220, 220, 220} : std::array{0, 0, 255};
        expect_colour(picture.pixel(picture.width / 8, picture.height / 2), left, "left");
        expect_colour(picture.pixel(picture.width * 7 / 8, picture.height / 2), right, "right");
    }
}

TEST(CoverPicture, QualityAndBoundChangeTheResult) {
    const std::string source = jpeg_fixtures::two_colour_jpeg(900, 600, Kind::Progressive);
    const jpeg_fixtures::Decoded small = jpeg_fixtures::decode(*baseline_jpeg(source, 120));
    EXPECT_EQ(small.width, 120);
    EXPECT_EQ(small.height, 80);
    EXPECT_LT(baseline_jpeg(source, 500, 20)->size(), baseline_jpeg(source, 500, 95)->size());
}

TEST(CoverPicture, TheSameCoverAskedAgainGivesTheSamePictureAndAnotherItsOwn) {
    // An album's songs ask for one cover in a row; the next album's cover follows.
    const std::string first = jpeg_fixtures::two_colour_jpeg(900, 600, Kind::Progressive);
    const std::string second = jpeg_fixtures::two_colour_jpeg(600, 900, Kind::Progressive);
    const std::string made = *baseline_jpeg(first, 300);
    EXPECT_EQ(*baseline_jpeg(first, 300), made);
    const jpeg_fixtures::Decoded other = jpeg_fixtures::decode(*baseline_jpeg(second, 300));
    EXPECT_EQ(other.width, 200);
    EXPECT_EQ(other.height, 300);
    EXPECT_EQ(*baseline_jpeg(first, 300), made);
    EXPECT_FALSE(baseline_jpeg(first.substr(0, 40), 300).has_value());
}

TEST(CoverPicture, RefusesWhatIsNotADecodableJpeg) {
    const std::string jpeg = jpeg_fixtures::two_colour_jpeg(64, 48, Kind::Baseline);
    // The frame header's height and width fields, claiming 10000 x 10000.
    std::string huge = jpeg;
    const std::size_t frame = huge.find("\xFF\xC0"s);
    ASSERT_NE(frame, std::string::npos);
    huge.replace(frame + 5, 4, "\x27\x10\x27\x10"s);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0"s},
        {"start-of-image only", "\xFF\xD8"s},
        {"cut inside the headers", jpeg.substr(0, 40)},
        {"more than 64 million pixels", huge},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(baseline_jpeg(bytes, 500).has_value()) << name;
    EXPECT_FALSE(baseline_jpeg(jpeg, 0).has_value()) << "no side to fit";
}

TEST(CoverPicture, APictureCutInItsDataStillShows) {
    // Viewers show what arrived of a picture whose data ends early; so do we.
    const std::string jpeg = jpeg_fixtures::two_colour_jpeg(640, 480, Kind::Baseline);
    const std::optional<std::string> cover = baseline_jpeg(jpeg.substr(0, jpeg.size() * 3 / 4), 500);
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(jpeg_fixtures::decode(*cover).width, 500);
}

}  // namespace
}  // namespace tags
