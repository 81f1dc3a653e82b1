// The gain of an MP3 changed in its global_gain fields, on MP3s of every kind
// LAME makes, decoded by libmpg123 as the player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>

#include "audio/global_gain.h"
#include "audio/mpg123_decoder.h"
#include "ffmpeg_songs.h"
#include "program_run.h"
#include "tags/mpeg_header.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

// Decodes the whole file into 16-bit samples; if opening fails, the expectation fails and an empty
// vector is returned.
std::vector<short> decoded(const fs::path& mp3) {
    std::vector<short> samples;
    auto decoder = audio::Mpg123Decoder::open(mp3.string());
    EXPECT_TRUE(decoder) << decoder.error();
    if (!decoder) return samples;
    const auto done =
        decoder->decode_to_end({}, [&](std::span<const unsigned char> block) -> audio::Result<audio::Done> {
            const auto* first = reinterpret_cast<const short*>(block.data());
            // Each block is taken as native 16-bit samples, two bytes each.
            samples.insert(samples.end(), first, first + block.size() / 2);
            return audio::Done{};
        });
    EXPECT_TRUE(done) << done.error();
    return samples;
}

// `bytes` with the gain changed, or why the change is refused.
audio::Result<std::string> with_gain(std::string bytes, int steps) {
    const audio::Result<audio::Done> changed = audio::change_global_gain(bytes, steps);
    if (!changed) return changed.unmade();
    return bytes;
}

// Where each frame starts, walked from the first sync by the frames' own lengths.
std::vector<std::size_t> frame_starts(const std::string& bytes) {
    std::vector<std::size_t> starts;
    // Walking starts at the first 0xFF byte and stops at the first invalid header or when fewer
    // than 4 bytes remain.
    std::size_t pos = bytes.find('\xFF');
    while (pos != std::string::npos && pos + 4 <= bytes.size()) {
        const auto header =
            tags::parse_mpeg_header(reinterpret_cast<const std::uint8_t*>(bytes.data() + pos));
        if (!header.Valid) break;
        starts.push_back(pos);
        // Steps by the header's own frame length, so a length read wrongly would end the walk
        // early.
        pos += header.FrameLength;
    }
    return starts;
}

class GlobalGainTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
    }

    // Makes a 2-second WAV at half amplitude with FFmpeg, then runs lame with --quiet first and
    // the input and output paths last.
    fs::path lame(const std::string& name, int rate, int channels, std::vector<std::string> options) {
        const fs::path wav = testing_support::make_ffmpeg_song(
            dir_, {name + ".wav", "pcm_s16le", 2, rate, channels, false, 0.5});
        const fs::path mp3 = dir_ / (name + ".mp3");
        options.insert(options.begin(), "--quiet");
        options.insert(options.end(), {wav.string(), mp3.string()});
        const auto run = testing_support::run_program("/usr/bin/lame", options, dir_.path());
        // A failed run is reported, but the path is still returned, so later reads show what is
        // missing.
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return mp3;
    }

    testing_support::TempDir dir_;
};

TEST_F(GlobalGainTest, EveryKindOfMp3GetsItsGainAndNothingElseChanges) {
    const struct {
        const char* name;
        int rate;
        int channels;
        std::vector<std::string> options;
    } kinds[] = {
        {"mpeg1 stereo", 44'100, 2, {"-b", "128"}},   {"mpeg1 mono", 44'100, 1, {"-m", "m", "-b", "64"}},
        {"mpeg2 stereo", 22'050, 2, {"-b", "64"}},    {"mpeg2 mono", 16'000, 1, {"-m", "m", "-b", "32"}},
        {"with crc", 44'100, 2, {"-p", "-b", "128"}}, {"vbr", 48'000, 2, {"-V", "2"}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path source = lame(kind.name, kind.rate, kind.channels, kind.options);
        const std::string bytes = read_file(source);
        const auto quieter = with_gain(bytes, -4);  // -6 dB: half the amplitude
        ASSERT_TRUE(quieter) << quieter.error();
        // The change happens in place: the size never moves.
        ASSERT_EQ(quieter->size(), bytes.size());
        // Only the side information (and the CRC before it) of a frame changes; the
        // encoder's own first frame is checked below.
        const std::vector<std::size_t> starts = frame_starts(bytes);
        // Makes sure the walk went past the first few frames, so the byte checks cover real audio
        // frames.
        ASSERT_GT(starts.size(), 10u);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == (*quieter)[i]) continue;
            // Finds the frame that holds a changed byte: with starts {0, 418, 836}, byte 500 gives
            // an upper bound at 836, so its frame starts at 418.
            const auto frame = std::upper_bound(starts.begin(), starts.end(), i);
            ASSERT_NE(frame, starts.begin());
            // The first frame is LAME's own info frame, checked by the next test.
            if (*std::prev(frame) == starts.front()) continue;
            EXPECT_GE(i, *std::prev(frame) + 4) << "a header byte changed at " << i;
            // The allowed window is the 4-byte header, a 2-byte CRC and at most 32 bytes of side
            // information.
            EXPECT_LT(i, *std::prev(frame) + 4 + 2 + 32) << "an audio byte changed at " << i;
        }
        // Every protected frame passes its CRC, as LAME made it and as made anew.
        for (const std::string* mp3 : {&bytes, &*quieter}) {
            for (const std::size_t start : starts) {
                const auto header =
                    tags::parse_mpeg_header(reinterpret_cast<const std::uint8_t*>(mp3->data() + start));
                if (!header.Protection) continue;
                // Side information sizes from the MPEG standard: 17 or 32 bytes for MPEG-1 and 9
                // or 17 for MPEG-2, the smaller one for mode 3, which is mono.
                const std::size_t side = header.Version == 1 ? (header.ChannelMode == 3 ? 17 : 32)
                                                             : (header.ChannelMode == 3 ? 9 : 17);
                // The CRC covers the header's last two bytes and the side information after the
                // CRC, which sits at bytes 4 and 5.
                const std::string covered = mp3->substr(start + 2, 2) + mp3->substr(start + 6, side);
                const auto stored =
                    static_cast<std::uint16_t>((static_cast<unsigned char>((*mp3)[start + 4]) << 8) |
                                               static_cast<unsigned char>((*mp3)[start + 5]));
                EXPECT_EQ(audio::mpeg_crc(covered), stored) << "frame at " << start;
            }
        }
        const fs::path copy = dir_ / (std::string(kind.name) + " quieter.mp3");
        std::ofstream(copy, std::ios::binary) << *quieter;
        const std::vector<short> before = decoded(source);
        const std::vector<short> after = decoded(copy);
        ASSERT_EQ(after.size(), before.size()) << "the length stays";
        int worst = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            worst = std::max(worst, std::abs(2 * after[i] - before[i]));
        EXPECT_LE(worst, 3) << "the samples are halved, within rounding";
    }
}

// LAME's own frame holds the encoder's ReplayGain: cleared, with its CRC made anew.
TEST_F(GlobalGainTest, TheLameFramesReplayGainGoesAndItsCrcHolds) {
    const std::string bytes = read_file(lame("tagged", 44'100, 2, {"--replaygain-accurate", "-b", "128"}));
    // The Info header of LAME's first frame; the LAME tag follows it.
    const std::size_t info = bytes.find("Info");
    ASSERT_NE(info, std::string::npos);
    const std::size_t lame_at = bytes.find("LAME", info);
    ASSERT_NE(lame_at, std::string::npos);
    const std::size_t frame = bytes.find('\xFF');
    // The tag's CRC sits big-endian at offsets 34 and 35 of the LAME tag and covers the frame from
    // its first byte up to that point.
    const auto crc_at = [&](const std::string& b) {
        return static_cast<std::uint16_t>((static_cast<unsigned char>(b[lame_at + 34]) << 8) |
                                          static_cast<unsigned char>(b[lame_at + 35]));
    };
    // The CRC must first match on LAME's own bytes, so a later mismatch cannot come from reading
    // it wrongly.
    ASSERT_EQ(audio::lame_crc(std::string_view(bytes).substr(frame, lame_at + 34 - frame)), crc_at(bytes))
        << "the CRC as LAME makes it";
    ASSERT_NE(bytes.substr(lame_at + 15, 2), std::string(2, '\0')) << "LAME measured a radio gain";
    const auto louder = with_gain(bytes, 2);
    ASSERT_TRUE(louder) << louder.error();
    // Offsets 11 to 18 are the tag's peak, radio-gain and audiophile-gain fields; all are cleared.
    EXPECT_EQ(louder->substr(lame_at + 11, 8), std::string(8, '\0'));
    EXPECT_EQ(audio::lame_crc(std::string_view(*louder).substr(frame, lame_at + 34 - frame)),
              crc_at(*louder));
}

TEST_F(GlobalGainTest, AFreeBitRateIsRefusedAndAFrameCutShortKeepsWhatItHolds) {
    const std::string free = read_file(lame("free", 44'100, 2, {"--freeformat", "-b", "200"}));
    // A free bit rate stream is refused with this exact text.
    EXPECT_EQ(with_gain(free, -2).error(), "a free bit rate stream");

    std::string cut = read_file(lame("cut", 44'100, 2, {"-b", "128"}));
    // Cuts the last frame short, 100 bytes before its end.
    cut.resize(cut.size() - 100);
    const auto gained = with_gain(cut, -2);
    ASSERT_TRUE(gained) << gained.error();
    EXPECT_EQ(gained->size(), cut.size());
    // The change still succeeds; the size and the last 50 bytes stay as they were.
    EXPECT_EQ(gained->substr(gained->size() - 50), cut.substr(cut.size() - 50));
}

}  // namespace
