// The WAV file that stands in for a sound device collects every file played
// into it, as long as they share one format.
#include "playback/wav_file_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound_files.h"
#include "temp_dir.h"

namespace {

using audio::WaveFormat;

TEST(WavFileOutput, FilesPlayedOneAfterAnotherShareOneFile) {
    if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
    testing_support::TempDir dir;
    const auto wav = dir / "out.wav";
    playback::WavFileDestination destination(wav);
    const std::vector<unsigned char> tenth_of_a_second(4410 * 2 * 2, 0x11);
    for (int file = 0; file < 2; ++file) {
        const auto output = destination.open({44100, 2});
        output->play(tenth_of_a_second);
        output->drain();
    }
    // The header is right after every write, so the file is complete while it grows.
    const auto facts = testing_support::wav_facts(wav);
    EXPECT_EQ(facts.rate, 44100);
    EXPECT_EQ(facts.channels, 2);
    EXPECT_EQ(facts.samples, 2 * 4410);

    try {
        destination.open({22050, 1});
        ADD_FAILURE() << "a second format was taken";
    } catch (const playback::OutputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The WAV file " + wav.string() + " holds 44100 Hz stereo, not 22050 Hz mono");
    }
}

TEST(WavFileOutput, AFileThatCannotBeWrittenIsAnOutputError) {
    testing_support::TempDir dir;
    playback::WavFileDestination destination(dir / "no-such-folder" / "out.wav");
    EXPECT_THROW(destination.open({44100, 2}), playback::OutputError);
}

}  // namespace
