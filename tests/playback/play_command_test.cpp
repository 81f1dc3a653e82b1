// `trackferry play` run as a user runs it, its sound caught in a WAV file.
#include <gtest/gtest.h>

#include "program_run.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using testing_support::ProgramRun;

class PlayCommandTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::sound_tools_missing(); !missing.empty()) GTEST_SKIP() << missing;
    }

    // Runs the built program with "play" put before the given arguments, in the test folder and
    // with any extra environment variables.
    ProgramRun play(std::vector<std::string> arguments, const testing_support::EnvironmentSettings& environment = {}) {
        arguments.insert(arguments.begin(), "play");
        return testing_support::run_program(testing_support::built_program("trackferry"), arguments, dir_.path(),
                                            environment);
    }

    testing_support::TempDir dir_;
};

TEST_F(PlayCommandTest, PlaysEachFileAndGoesOnAfterOneItCannotDecode) {
    make_tone_mp3(dir_, "a.mp3", {1, 440});
    dir_.write("bad.mp3", "no sound in here\n");
    make_tone_mp3(dir_, "c.mp3", {1, 1320, 96});

    const ProgramRun run = play({"--wav-out", "heard.wav", "a.mp3", "bad.mp3", "c.mp3"});
    // Exit code 3 reports that one file failed, even though the files after it still played.
    EXPECT_EQ(run.exit_code, 3);
    // Each file's name is printed before it plays, followed by its status lines; the undecodable
    // file prints only its name and sends its error to standard error.
    EXPECT_TRUE(run.out.starts_with("a.mp3\nPlaying: 0:00 of 0:01 (128 KBps)\n")) << run.out;
    EXPECT_NE(run.out.find("\nbad.mp3\nc.mp3\nPlaying: 0:00 of 0:01 (96 KBps)\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "Exception: No MPEG audio frame found in bad.mp3\n");
    // Only the two one-second files reach the WAV file: 2 × 44100 samples, give or take one frame.
    EXPECT_NEAR(testing_support::wav_facts(dir_ / "heard.wav").samples, 2 * 44100, 1152);
    EXPECT_NEAR(testing_support::measured_frequency(dir_ / "heard.wav", 1.2, 0.5), 1320, 15);
}

TEST_F(PlayCommandTest, TheEnvironmentCanNameTheWavFile) {
    make_tone_mp3(dir_, "a.mp3", {1, 440});
    // With no --wav-out argument, the environment variable names the WAV file.
    const ProgramRun run = play({"a.mp3"}, {{"TRACKFERRY_WAV_OUT", (dir_ / "env.wav").string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NEAR(testing_support::wav_facts(dir_ / "env.wav").samples, 44100, 1152);
}

TEST_F(PlayCommandTest, AFileThatCannotBeOpenedEndsTheCommand) {
    make_tone_mp3(dir_, "a.mp3", {1, 440});
    const ProgramRun missing = play({"--wav-out", "heard.wav", "missing.mp3", "a.mp3"});
    EXPECT_EQ(missing.exit_code, 3);
    // A file that cannot be opened stops the command before the next file and before any WAV file
    // is created. Its message is prefixed with the command name.
    EXPECT_EQ(missing.out, "missing.mp3\n");
    EXPECT_EQ(missing.err, "trackferry play: Cannot open file missing.mp3: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "heard.wav"));

    const ProgramRun no_file = play({"--wav-out", "heard.wav"});
    // Giving no file at all is a usage error with exit code 2.
    EXPECT_EQ(no_file.exit_code, 2);
    EXPECT_NE(no_file.err.find("expected at least one FILE"), std::string::npos);
}

}  // namespace
