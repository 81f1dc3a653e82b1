// The console front end run as a process, as scripts use it.
#include <gtest/gtest.h>

#include "program_run.h"
#include "temp_dir.h"

namespace {

using testing_support::built_program;
using testing_support::run_program;
using testing_support::TempDir;

TEST(TrackferryCli, VersionAndHelp) {
    TempDir dir;
    const auto version = run_program(built_program("trackferry"), {"--version"}, dir.path());
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "trackferry 2.06\n");

    const auto help = run_program(built_program("trackferry"), {"text", "--help"}, dir.path());
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("Usage: trackferry text"), std::string::npos);
}

TEST(TrackferryCli, TextPrintsWhatTheProgramWouldShow) {
    TempDir dir;
    dir.write("language.lng", "[misc]\nCOPY_FINISH=\"Kopieren fertig\"\n");
    const auto translated =
        run_program(built_program("trackferry"), {"text", "MISC", "COPY_FINISH", "Copy is finished", "--app-dir",
                                                  dir.path().string()},
                    dir.path());
    EXPECT_EQ(translated.exit_code, 0);
    EXPECT_EQ(translated.out, "Kopieren fertig\n");

    const auto fallback = run_program(built_program("trackferry"),
                                      {"text", "MISC", "NOWINAMP", "NOT a standard Winamp list", "--app-dir",
                                       dir.path().string()},
                                      dir.path());
    EXPECT_EQ(fallback.out, "NOT a standard Winamp list\n");
}

TEST(TrackferryCli, BadArgumentsAreRefusedWithAMessage) {
    TempDir dir;
    const std::vector<std::vector<std::string>> bad_calls = {
        {},
        {"no-such-command"},
        {"text", "MISC"},
        {"text", "MISC", "KEY", "default", "extra"},
        {"text", "MISC", "KEY", "--app-dir"},
        {"text", "MISC", "KEY", "--app-dir", (dir / "missing").string()},
        {"text", "MISC", "KEY", "--unknown"},
    };
    for (const auto& args : bad_calls) {
        const auto run = run_program(built_program("trackferry"), args, dir.path());
        EXPECT_NE(run.exit_code, 0) << testing::PrintToString(args);
        EXPECT_FALSE(run.err.empty()) << testing::PrintToString(args);
        EXPECT_TRUE(run.out.empty()) << testing::PrintToString(args);
    }
}

}  // namespace
