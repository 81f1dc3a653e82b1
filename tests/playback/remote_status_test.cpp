// The followed player's status line in the user's long time format.
#include "playback/remote_status.h"

#include <gtest/gtest.h>

#include "sound_files.h"
#include "temp_dir.h"

namespace {

TEST(DurationText, WritesASpanInTheLongTimeFormatWithoutClockParts) {
    const struct {
        std::int64_t ms;
        const char* format;
        const char* text;
    } cases[] = {
        {65000, "h:mm:ss", "0:01:05"},
        {65999, "HH:mm:ss", "00:01:05"},                 // whole seconds, not rounded
        {65000, "h:mm:ss AP t", "0:01:05"},              // a span has no AM/PM and no time zone
        {65000, "h:mm:ss\xE2\x80\xAF" "AP", "0:01:05"},  // nor the narrow blank before them
        {65000, "AP h:mm:ss", "0:01:05"},
        {65000, "H' Uhr 'mm", "0 Uhr 01"},               // quoted text stays
        {90000000, "h:mm:ss", "25:00:00"},               // hours do not wrap at a day
        {-1000, "h:mm:ss", "0:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(playback::duration_text(c.ms, c.format), c.text) << c.format;
}

TEST(RemoteStatusText, ShowsPositionLengthBitRateAndWhatRemains) {
    seams::RemoteStatus status;
    status.position_ms = 65000;
    status.length_ms = 180000;
    status.bitrate_kbps = 128;
    EXPECT_EQ(playback::remote_status_text(status, "h:mm:ss"), "Playing : 0:01:05 of 0:03:00 (128 KBps) -> 0:01:55");
    // A stream without a length: nothing remains, rather than a negative time.
    status.length_ms = 0;
    EXPECT_EQ(playback::remote_status_text(status, "HH:mm:ss"), "Playing : 00:01:05 of 00:00:00 (128 KBps) -> 00:00:00");
    // A bit rate nobody tells is left out, not shown as 0.
    status.bitrate_kbps = 0;
    EXPECT_EQ(playback::remote_status_text(status, "HH:mm:ss"), "Playing : 00:01:05 of 00:00:00 -> 00:00:00");
}

TEST(RemoteStatusText, TheBitRateOfALocalFileWhereThePlayerGivesNone) {
    if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
    testing_support::TempDir dir;
    testing_support::make_tone_mp3(dir, "a b.mp3", {1, 440, 96, 1, 44100});
    const auto with = [](std::string address, std::int32_t bitrate) {
        seams::RemoteStatus status;
        status.address = std::move(address);
        status.bitrate_kbps = bitrate;
        return playback::with_file_bitrate(status).bitrate_kbps;
    };
    EXPECT_EQ(with("file://" + dir.path().string() + "/a%20b.mp3", 0), 96);
    EXPECT_EQ(with("file://" + dir.path().string() + "/a%20b.mp3", 320), 320) << "the player's own figure";
    EXPECT_EQ(with("file://" + dir.path().string() + "/gone.mp3", 0), 0);
    EXPECT_EQ(with("http://radio.invalid/stream", 0), 0);
    EXPECT_EQ(with("file://elsewhere/music/a.mp3", 0), 0);
    EXPECT_EQ(with("", 0), 0);
}

}  // namespace
