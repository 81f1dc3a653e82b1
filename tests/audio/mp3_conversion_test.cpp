// Songs of every format converted to MP3, then decoded by the MP3 path the
// player uses: the length kept, the tags and the cover in the device's form.
#include <gtest/gtest.h>

#include <fstream>

#include "audio/conversion_cache.h"
#include "audio/mp3_conversion.h"
#include "audio/mpg123_decoder.h"
#include "audio/song_length.h"
#include "ffmpeg_songs.h"
#include "tags/id3v2_tag.h"
#include "tags/tag_text.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FfmpegSong;

// The settings every test here starts from: ID3v2.3 tags with an ID3v1 block and pictures under
// the Baseline rule. The last two tests copy it and change only the quality or the picture rule,
// so editing it shifts every expectation below.
const devices::Conversion car{{true, 2, 0},
                              {tags::TagForm::Id3v23WithId3v1, {tags::PictureRule::Baseline, 500}}};

// Holds what the player's decoder reports about a converted file. The zero defaults remain when
// decoding fails, so a failure also shows up as mismatches in the caller's checks.
struct Decoded {
    long rate = 0;
    int channels = 0;
    double seconds = 0;
};

// Rate and channels come from the player's mpg123 decoder. The length is measured separately by
// counting decoded samples, so the check covers trimmed delay and padding rather than a header
// estimate. Both errors go into the failure message, and on either failure the zeroed result is
// returned so the loop goes on to the next case.
Decoded decode(const fs::path& mp3) {
    const auto decoder = audio::Mpg123Decoder::open(mp3.string());
    const auto seconds = audio::mp3_seconds(mp3, audio::Mp3Count::DecodedSamples, {});
    EXPECT_TRUE(decoder && seconds) << decoder.error() << seconds.error();
    if (!decoder || !seconds) return {};
    return {decoder->format().rate, decoder->format().channels, *seconds};
}

// Converts the frame's text to UTF-8 so each check can compare it against a plain string literal.
std::string text(const tags::TID3v2Tag& tag, tags::FrameKind kind) {
    return tags::to_utf8(tag.GetText(kind));
}

class Mp3ConversionTest : public testing::Test {
protected:
    // Every test builds its source songs with ffmpeg. When ffmpeg_missing reports a reason, the
    // test is skipped with that reason instead of failing.
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
    }

    // The converted song written to a file, and the tag in front of it.
    fs::path converted(const fs::path& source, const devices::Conversion& conversion, tags::TID3v2Tag& tag) {
        // The conversion happens in memory. The same bytes are written out for decoding and parsed
        // for the tag, so the tag checks see exactly what the file holds.
        const auto song = audio::convert_to_mp3(source, conversion, 0, {});
        EXPECT_TRUE(song) << song.error();
        // An empty path tells the caller to skip the case; the EXPECT above has already recorded
        // the failure.
        if (!song) return {};
        // The file is named after the source's stem inside the test folder, so each case gets its
        // own file: flac.flac becomes flac.mp3.
        const fs::path mp3 = dir_ / (source.stem().string() + ".mp3");
        // The temporary stream is flushed and closed at the end of this statement, before anything
        // reads the file back.
        std::ofstream(mp3, std::ios::binary) << song->bytes;
        EXPECT_EQ(tag.ReadFromBytes(song->bytes), tags::TagResult::Success);
        return mp3;
    }

    testing_support::TempDir dir_;
};

TEST_F(Mp3ConversionTest, EveryFormatBecomesAnMp3OfItsLengthWithItsTags) {
    // The song field describes the source that ffmpeg makes; rate and channels describe the MP3
    // that must come out. The two cases whose MP3 differs from the source are the 22,050 Hz WAV,
    // which must become 44,100 Hz, and the six-channel FLAC, which must become two channels.
    const struct {
        FfmpegSong song;
        long rate;      // of the MP3
        int channels;   // of the MP3
        bool all_tags;  // album artist, track and disc survive the container
    } cases[] = {
        {{"flac.flac", "flac", 2, 44'100, 2, true}, 44'100, 2, true},
        {{"vorbis.ogg", "libvorbis", 2, 48'000, 2}, 48'000, 2, true},
        {{"opus.opus", "libopus", 2, 48'000, 1}, 48'000, 1, true},
        {{"aac.m4a", "aac", 2, 32'000, 2, true}, 32'000, 2, true},
        {{"pcm.wav", "pcm_s16le", 2, 22'050, 2}, 44'100, 2, false},  // resampled: MP3 holds no 22.05 kHz here
        {{"wma.wma", "wmav2", 2, 44'100, 2}, 44'100, 2, false},
        {{"surround.flac", "flac", 2, 48'000, 6}, 48'000, 2, true},  // mixed down to stereo
    };
    // All cases run inside one test, so the trace labels each failure with the song's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song.name);
        const fs::path source = testing_support::make_ffmpeg_song(dir_, c.song);
        tags::TID3v2Tag tag;
        const fs::path mp3 = converted(source, car, tag);
        // A failed conversion was already reported inside converted, so decoding an empty path is
        // skipped.
        if (mp3.empty()) continue;
        const Decoded decoded = decode(mp3);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.channels, c.channels);
        // Gapless: the encoder's delay and padding are in its Xing/LAME frame.
        EXPECT_NEAR(decoded.seconds, c.song.seconds, 0.05);
        // Version 3 follows from the Id3v23WithId3v1 form set in car.
        EXPECT_EQ(tag.Version, 3);
        EXPECT_EQ(text(tag, tags::FrameKind::Title), "Tone Poem");
        EXPECT_EQ(text(tag, tags::FrameKind::LeadArtist), "The Sines");
        EXPECT_EQ(text(tag, tags::FrameKind::Album), "Frequencies");
        // For the WAV and WMA cases only title, artist and album are checked.
        if (c.all_tags) {
            EXPECT_EQ(text(tag, tags::FrameKind::Band), "Various");
            EXPECT_EQ(text(tag, tags::FrameKind::Year), "2004");
            // Track and disc are kept as "number/total" text: track 3 of 12 reads "3/12".
            EXPECT_EQ(text(tag, tags::FrameKind::TrackNumber), "3/12");
            EXPECT_EQ(text(tag, tags::FrameKind::PartOfSet), "1/2");
        }
        // An ID3v1 tag occupies the file's last 128 bytes and starts with "TAG". Taking three
        // bytes at size minus 128 checks that it sits at the very end, after the audio.
        EXPECT_EQ(testing_support::read_file(mp3).substr(fs::file_size(mp3) - 128, 3), "TAG")
            << "ID3v1 at the end";
    }
}

TEST_F(Mp3ConversionTest, TheCoverFollowsThePictureRule) {
    const fs::path source =
        testing_support::make_ffmpeg_song(dir_, {"cover.flac", "flac", 1, 44'100, 2, true});
    // The one source is converted twice, each time from a copy of car that differs only in its
    // picture rule. Any difference in the cover therefore comes from the rule.
    for (const auto rule : {tags::PictureRule::Baseline, tags::PictureRule::Remove}) {
        devices::Conversion conversion = car;
        conversion.tags.render.pictures = rule;
        tags::TID3v2Tag tag;
        if (converted(source, conversion, tag).empty()) continue;
        std::string picture;
        // Fills picture with the image bytes and returns its MIME type.
        const std::string mime = tag.GetPicture(picture, u"*");
        if (rule == tags::PictureRule::Remove) {
            // Under Remove, no picture bytes may come back; the MIME type is not checked in this
            // branch.
            EXPECT_TRUE(picture.empty());
        } else {
            EXPECT_EQ(mime, "image/jpeg");
            // Under Baseline, both the MIME type and the image's leading bytes must mark a JPEG.
            EXPECT_TRUE(picture.starts_with("\xFF\xD8")) << "a JPEG";
        }
    }
}

// Converted once: the second time the song comes from the cache; the entries
// used longest ago go beyond the limit.
TEST_F(Mp3ConversionTest, TheCacheConvertsOnceAndKeepsToItsLimit) {
    const fs::path a = testing_support::make_ffmpeg_song(dir_, {"a.flac", "flac", 1});
    const fs::path b = testing_support::make_ffmpeg_song(dir_, {"b.flac", "flac", 1});
    // This cache has no size limit and serves the hit and miss checks. Later, small opens the same
    // folder and so sees the entries made here.
    const audio::ConversionCache roomy(dir_ / "cache");
    const auto first = roomy.get(a, car, 0, {});
    ASSERT_TRUE(first) << first.error();
    EXPECT_FALSE(first->from_cache);
    const auto again = roomy.get(a, car, 0, {});
    ASSERT_TRUE(again) << again.error();
    EXPECT_TRUE(again->from_cache);
    // A hit hands back the very file that the first call stored.
    EXPECT_EQ(again->file, first->file);
    devices::Conversion other = car;
    other.quality = {false, 0, 128};
    // entry_of only computes where an entry would live. Changed quality settings must lead to
    // another entry, so two settings for one song never share a file.
    EXPECT_NE(*roomy.entry_of(a, other), first->file) << "other settings, another entry";

    // The limit is the first entry's size plus 10 bytes. Once b's conversion is added, the folder
    // is over the limit unless a's entry goes.
    const audio::ConversionCache small(dir_ / "cache", fs::file_size(first->file) + 10);
    // Backdating a's entry by an hour makes it the one used longest ago, whatever the file
    // system's time resolution.
    fs::last_write_time(first->file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto other_song = small.get(b, car, 0, {});
    ASSERT_TRUE(other_song) << other_song.error();
    EXPECT_FALSE(fs::exists(first->file)) << "the oldest went";
    // Only b's entry is left.
    EXPECT_EQ(small.figures().files, 1u);
    // clear is expected to return false here, and afterwards figures counts no files.
    EXPECT_FALSE(small.clear());
    EXPECT_EQ(small.figures().files, 0u);
}

}  // namespace
