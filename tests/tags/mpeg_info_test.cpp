/*
 * Checks two things: that parse_mpeg_header accepts and measures hand-built four-byte headers, and
 * how TMpegInfo::LoadFromStream measures byte strings built from mpeg_fixtures. analyse wraps the
 * bytes in a stream, seeks to a start offset and keeps both the TagResult and the filled info. The
 * cases show that a frame counts only when a second frame and a third sync follow it. They also
 * show that positions and FileSize are absolute in the stream, and that a usable Xing frame count
 * turns the measurement into an average bitrate.
 */
#include "tags/mpeg_info.h"

#include <gtest/gtest.h>

#include <sstream>

#include "mpeg_fixtures.h"
#include "tags/mpeg_header.h"

namespace {

using namespace mpeg_fixtures;
using tags::TagResult;

struct HeaderCase {
    const char* name;
    std::uint8_t b1, b2, b3;
    bool valid;
    int frame_length;
};

TEST(MpegFrameHeader, AcceptsAndMeasuresOnlyValidHeaders) {
    const HeaderCase cases[] = {
        {"MPEG-1 Layer III 128k 44100", mpeg1_layer3, rate_byte(9), mode_byte(0), true, 417},
        {"same with padding", mpeg1_layer3, rate_byte(9, 0, 1), mode_byte(0), true, 418},
        {"MPEG-1 Layer III 320k 32000", mpeg1_layer3, rate_byte(14, 2), mode_byte(1), true, 1440},
        {"MPEG-2 Layer III 64k 22050", mpeg2_layer3, rate_byte(8), mode_byte(0), true, 208},
        {"MPEG 2.5 Layer III 8k 8000", mpeg25_layer3, rate_byte(1, 2), mode_byte(3), true, 72},
        {"MPEG-1 Layer I 32k 44100 padded", mpeg1_layer1, rate_byte(1, 0, 1), mode_byte(0), true, 36},
        {"Layer II mono 32k", mpeg1_layer2, rate_byte(1), mode_byte(3), true, 104},
        {"Layer II stereo 32k", mpeg1_layer2, rate_byte(1), mode_byte(0), false, 0},
        {"Layer II joint stereo 80k", mpeg1_layer2, rate_byte(5), mode_byte(1), false, 0},
        {"Layer II stereo 256k", mpeg1_layer2, rate_byte(12), mode_byte(0), true, 835},
        {"Layer II mono 256k", mpeg1_layer2, rate_byte(12), mode_byte(3), false, 0},
        {"Layer II mono 384k", mpeg1_layer2, rate_byte(14), mode_byte(3), false, 0},
        {"reserved version", 0xEB, rate_byte(9), mode_byte(0), false, 0},
        {"reserved layer", 0xF9, rate_byte(9), mode_byte(0), false, 0},
        {"bitrate index 15", mpeg1_layer3, rate_byte(15), mode_byte(0), false, 0},
        {"sample-rate index 3", mpeg1_layer3, rate_byte(9, 3), mode_byte(0), false, 0},
        {"free format", mpeg1_layer3, rate_byte(0), mode_byte(0), false, 0},
        {"no sync", 0xDB, rate_byte(9), mode_byte(0), false, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = header(c.b1, c.b2, c.b3);
        const tags::MpegFrameHeader h =
            tags::parse_mpeg_header(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        EXPECT_EQ(h.Valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(h.FrameLength, c.frame_length);
        }
    }
}

struct Analysis {
    TagResult result;
    tags::TMpegInfo info;
};

// Seeks before loading, so the search begins at `start`.
Analysis analyse(const std::string& bytes, std::streamoff start = 0) {
    std::istringstream stream(bytes);
    stream.seekg(start);
    Analysis a{};
    a.result = a.info.LoadFromStream(stream);
    return a;
}

// Only three headers exist and the rest is zeros, so the figures are extrapolated from the first
// frame: 4,000,000 x 8 / 128,000 = 250 s, and 4,000,000 / 417 = 9592.3 gives 9592 frames.
TEST(MpegInfo, MeasuresConstantBitrateStreamFromItsFirstFrame) {
    std::string bytes = cbr_frames(2) + header(mpeg1_layer3, rate_byte(9), mode_byte(0));
    bytes.resize(4'000'000, '\0');
    const Analysis a = analyse(bytes);
    ASSERT_EQ(a.result, TagResult::Success);
    EXPECT_TRUE(a.info.Valid);
    EXPECT_EQ(a.info.FirstHeaderPosition, 0);
    EXPECT_EQ(a.info.FileSize, 4'000'000);
    EXPECT_EQ(a.info.Version, 1);
    EXPECT_EQ(a.info.Layer, 3);
    EXPECT_EQ(a.info.Samplerate, 44100u);
    EXPECT_EQ(a.info.Bitrate, 128);
    EXPECT_FALSE(a.info.Vbr);
    EXPECT_EQ(a.info.Duration, 250u);
    EXPECT_EQ(a.info.Frames, 9592);
}

TEST(MpegInfo, RoundsFrameCountHalvesToEven) {
    const std::string padded = frame(mpeg1_layer3, rate_byte(9, 0, 1), mode_byte(0), 418);
    for (const auto& [extra_frames, expected] : {std::pair{0, 2}, std::pair{1, 4}}) {
        std::string bytes = padded + padded + header(mpeg1_layer3, rate_byte(9), mode_byte(0));
        bytes.resize(418 * (2 + extra_frames) + 209, '\0');  // x.5 frames
        EXPECT_EQ(analyse(bytes).info.Frames, expected) << bytes.size();
    }
}

TEST(MpegInfo, SkipsGarbageAndUnconfirmedSyncsBeforeTheFirstFrame) {
    // Sync patterns that look like frames but are not followed by a second
    // frame and a third sync; the garbage lengths cross the 512-byte window.
    const std::string false_sync = header(mpeg1_layer3, rate_byte(9), mode_byte(0));
    for (const std::size_t garbage : {1u, 100u, 413u, 508u, 509u, 510u, 1000u}) {
        std::string bytes(garbage, 'x');
        // For garbage shorter than 4 bytes only that many header bytes are copied, so the 1-byte
        // case is a lone 0xFF.
        bytes.replace(0, std::min<std::size_t>(4, garbage), false_sync.substr(0, garbage));
        bytes += cbr_frames(3);
        const Analysis a = analyse(bytes);
        EXPECT_EQ(a.result, TagResult::Success) << garbage;
        EXPECT_EQ(a.info.FirstHeaderPosition, static_cast<std::int64_t>(garbage));
    }
}

// Starting at 1 skips the frame at 0. The frames at 417 and 834 are rejected because their third
// sync would fall in the 'x' run at 1251, so the first confirmed frame is at 1301.
TEST(MpegInfo, SearchStartsAtTheStreamPositionAndReportsAbsolutePositions) {
    const std::string bytes = cbr_frames(3) + std::string(50, 'x') + cbr_frames(3);
    const Analysis a = analyse(bytes, 1);
    EXPECT_EQ(a.info.FirstHeaderPosition, 3 * 417 + 50);
    EXPECT_EQ(a.info.FileSize, static_cast<std::int64_t>(bytes.size()));
}

TEST(MpegInfo, RejectsFramesWithoutTwoSuccessors) {
    const std::string lone = cbr_frames(1) + std::string(10, '\0');
    const std::string bad_second =
        cbr_frames(1) + header(mpeg1_layer2, rate_byte(1), mode_byte(0)) + std::string(500, '\0');
    const std::string no_third_sync = cbr_frames(2) + std::string(10, '\0');
    const std::string third_sync_cut = cbr_frames(2) + "\xFF\xFB";
    // The cases are: nothing; three bytes; one frame; a frame followed by an invalid Layer II
    // stereo 32k header; two frames without a third sync; and a third sync cut to two bytes. Each
    // still reports FileSize.
    for (const std::string& bytes :
         {std::string(), std::string("\xFF\xFB\x90"), lone, bad_second, no_third_sync, third_sync_cut}) {
        const Analysis a = analyse(bytes);
        EXPECT_EQ(a.result, TagResult::NoMpegFrame) << bytes.size();
        EXPECT_FALSE(a.info.Valid);
        EXPECT_EQ(a.info.FirstHeaderPosition, -1);
        EXPECT_EQ(a.info.FileSize, static_cast<std::int64_t>(bytes.size()));
    }
}

TEST(MpegInfo, XingFrameWithFrameCountGivesAverageBitrate) {
    // 1 Xing frame + 100 frames: 41700 bytes of audio in 50 frames.
    const Analysis a = analyse(std::string(7, 'x') + xing_frame(50) + cbr_frames(100));
    ASSERT_EQ(a.result, TagResult::Success);
    EXPECT_EQ(a.info.FirstHeaderPosition, 7);
    EXPECT_TRUE(a.info.Vbr);
    EXPECT_EQ(a.info.Frames, 50);
    EXPECT_EQ(a.info.Bitrate, 255);  // 44.1 x 41700 / (50 x 144) = 255.4
    EXPECT_EQ(a.info.Duration, 1u);  // 41700 x 8 / 255000
}

TEST(MpegInfo, XingFrameThatCannotGiveAnAverageIsMeasuredFromTheNextFrame) {
    // Without a frame count, or with a count that makes an impossible average.
    for (const long long frames : {-1LL, 0LL, 1LL}) {
        // No count flag (-1), 0 and 1 are all refused. The Xing frame is then skipped, measuring
        // starts at 417, and the 600 plain frames give a constant 128 kbit/s.
        const Analysis a = analyse(xing_frame(frames) + cbr_frames(600));
        ASSERT_EQ(a.result, TagResult::Success) << frames;
        EXPECT_EQ(a.info.FirstHeaderPosition, 417);
        EXPECT_FALSE(a.info.Vbr);
        EXPECT_EQ(a.info.Bitrate, 128);
        EXPECT_EQ(a.info.Frames, 600);
    }
}

}  // namespace
