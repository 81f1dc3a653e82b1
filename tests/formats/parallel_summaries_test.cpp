/*
 * Checks that read_summaries with several reader threads gives exactly the list one thread gives,
 * entry for entry and in list order. Seven kinds of entry, among them a broken MP3, a WAV file, a
 * missing path and a directory, are repeated 1,500 times. Each summary is reduced to the text a
 * list shows, so that the two runs compare as vectors of strings.
 */
#include "formats/parallel_summaries.h"

#include <gtest/gtest.h>

#include <thread>

#include "../tags/id3v2_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "fake_seams.h"
#include "temp_dir.h"

namespace {

using namespace mpeg_fixtures;
using namespace id3v2_fixtures;

// Enough readers to run in parallel on any machine.
constexpr platform::ReaderCount four_readers = 4;

// Three frames padded with zeros to 160,000 bytes, which the expected line shows as 10 s at 128
// kbit/s.
std::string ten_seconds_of_audio() {
    std::string audio = cbr_frames(3);
    audio.resize(160'000, '\0');
    return audio;
}

// What a list shows of a summary.
std::string shown(const formats::TAudioFile& a) {
    return a.FilePath + " | " + std::to_string(a.FileSize) + " | " + a.Title + " | " + a.Artist + " | " +
           a.Genre + " | " + std::to_string(a.Duration) + " s | " + std::to_string(a.Bitrate) +
           (a.Vbr ? " VBR | " : " CBR | ") + a.ChannelMode;
}

// The callback must run on the calling thread and receive indices 0, 1, 2 and so on in order, and
// the run must finish complete with no error report, even for the missing file and the directory.
std::vector<std::string> summaries(const std::vector<std::string>& paths, platform::ReaderCount readers) {
    testing_support::RecordingErrorReporter errors;
    std::vector<std::string> delivered;
    const auto caller = std::this_thread::get_id();
    const bool complete = formats::read_summaries(
        paths, errors,
        [&](std::size_t index, const formats::TAudioFile& summary) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(index, delivered.size());
            delivered.push_back(shown(summary));
            return true;
        },
        readers);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(errors.reports.empty());
    return delivered;
}

TEST(ParallelSummaries, GiveWhatOneThreadGivesInListOrder) {
    testing_support::TempDir dir;
    const std::string cover_tag =
        id3_tag(3, frame3("TIT2", latin1("Covered")) + frame3("TCON", latin1("(13)")) +
                       frame3("APIC", std::string(40'000, 'Z')));
    const std::vector<std::string> files = {
        dir.write("tagged.mp3", cover_tag + ten_seconds_of_audio()).string(),
        dir.write("plain.mp3", ten_seconds_of_audio()).string(),
        dir.write("vbr.mp3", xing_frame(50) + cbr_frames(100)).string(),
        dir.write("broken.mp3", std::string(3000, 'x') + cbr_frames(1)).string(),
        dir.write("sound.wav", std::string(5000, 'w')).string(),
        (dir / "missing.mp3").string(),
        dir.path().string(),
    };
    // More entries than the readers may run ahead, so every slot is used again.
    std::vector<std::string> paths;
    // As 5 and 7 share no factor, i × 5 mod 7 visits every file, in the order 0, 5, 3, 1, 6, 4, 2.
    for (int i = 0; i < 1500; ++i) paths.push_back(files[static_cast<std::size_t>(i * 5) % files.size()]);

    const std::vector<std::string> one_thread = summaries(paths, 1);
    ASSERT_EQ(one_thread.size(), paths.size());
    // 200,053 bytes are the 40,053-byte tag (10-byte header, then frames of 18, 15 and 40,010
    // bytes) plus 160,000 of audio; genre "(13)" shows as "Pop" and the artist is empty.
    EXPECT_EQ(one_thread[0], files[0] + " | 200053 | Covered |  | Pop | 10 s | 128 CBR | Stereo");
    EXPECT_EQ(summaries(paths, four_readers), one_thread);
}

}  // namespace
