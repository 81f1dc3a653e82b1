// A damaged song is decoded as far as it goes, as players play it, and the
// decoder's own words for its first error come with what was made: a FLAC
// cut short (FFmpeg), an MP3 with garbled frames (libmpg123). A whole song,
// and junk after an MP3's last frame, tell nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "audio/measurement.h"
#include "audio/mp3_conversion.h"
#include "audio/song_length.h"
#include "damaged_songs.h"
#include "ffmpeg_songs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FfmpegSong;

TEST(DamagedSong, IsDecodedAsFarAsItGoesAndToldInTheDecodersWords) {
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const testing_support::TempDir dir;
    const fs::path flac = testing_support::make_ffmpeg_song(dir, {"whole.flac", "flac", 4});
    const fs::path mp3 = testing_support::make_ffmpeg_song(dir, {"whole.mp3", "libmp3lame", 4});
    const struct {
        fs::path song;
        std::optional<double> decoded;  // seconds told damaged, within half a second; nothing: told whole
    } cases[] = {
        // Half the bytes hold less than half the audio: FFmpeg leaves room for tags in front.
        {flac, std::nullopt},
        {testing_support::cut_song(dir, "cut.flac", flac), 1.5},
        {mp3, std::nullopt},
        {testing_support::garbled_song(dir, "garbled.mp3", mp3), 3.5},
        {dir.write("tagged.mp3", testing_support::read_file(mp3) + "APETAGEX and what follows it"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song.filename().string());
        const auto measured = audio::measure(c.song, {});
        ASSERT_TRUE(measured) << measured.error();
        ASSERT_EQ(measured->damage.has_value(), c.decoded.has_value());
        if (!c.decoded) continue;
        EXPECT_NE(measured->damage->reason, "");
        EXPECT_NEAR(measured->damage->decoded_seconds, *c.decoded, 0.5);
        EXPECT_NEAR(measured->damage->decoded_seconds, measured->seconds, 1e-9);
        EXPECT_NEAR(measured->damage->length_seconds, 4, 0.05);
    }

    // Converted, the copy holds what decoded, and tells so.
    for (const auto& [source, damaged] : {std::pair{flac, false}, {dir / "cut.flac", true}}) {
        const auto song = audio::convert_to_mp3(source, {}, 0, {});
        ASSERT_TRUE(song) << song.error();
        ASSERT_EQ(song->damage.has_value(), damaged) << source;
        const fs::path copy = dir / (source.stem().string() + " copy.mp3");
        std::ofstream(copy, std::ios::binary) << song->bytes;
        const auto seconds = audio::mp3_seconds(copy, audio::Mp3Count::DecodedSamples, {});
        ASSERT_TRUE(seconds) << seconds.error();
        EXPECT_NEAR(*seconds, damaged ? song->damage->decoded_seconds : 4, 0.05) << source;
    }
}

}  // namespace
