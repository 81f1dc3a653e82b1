#include "tags/mpeg_details.h"

#include <gtest/gtest.h>

namespace tags {
namespace {

TEST(MpegDetails, TextsForVersionBitrateAndModeExtension) {
    TMpegInfo info;
    EXPECT_EQ(mpeg_details(info).extension, "???") << "no frame found yet";

    // Version 3 is shown as MPEG 2.5, and channel mode 3 as single channel.
    info.Version = 3;
    info.Layer = 3;
    info.Bitrate = 56;
    info.Vbr = true;
    info.Samplerate = 11025;
    info.ChannelMode = 3;
    info.ModeExtension = 2;
    info.Emphasis = 3;
    info.Protection = true;
    info.FirstHeaderPosition = -1;
    const MpegDetails mpeg25 = mpeg_details(info);
    EXPECT_EQ(mpeg25.version, "2.5 (Layer 3)");
    EXPECT_EQ(mpeg25.bitrate, "56kbit/s (vbr)");
    EXPECT_EQ(mpeg25.samplerate, "11025 Hz, Single channel (Mono)");
    EXPECT_EQ(mpeg25.extension, "IS:off, MS:on");
    EXPECT_EQ(mpeg25.emphasis, "CCIT J.17");
    EXPECT_EQ(mpeg25.protection, "yes");
    EXPECT_EQ(mpeg25.header_at, "-1");

    // Under Layer II the same mode extension 2 reads as a band range, where Layer III read it as
    // intensity and mid/side switches.
    info.Version = 2;
    info.Layer = 2;
    EXPECT_EQ(mpeg_details(info).version, "2 (Layer 2)");
    EXPECT_EQ(mpeg_details(info).extension, "bands 12 to 31");
}

}  // namespace
}  // namespace tags
