// Ctrl-C or SIGTERM at any stage of a console pass ends it cleanly: while the
// songs are measured nothing is written at all; while they are converted the
// conversion stops, nothing half made stays on the stick or in the cache,
// and the report tells the break. (A break while copying:
// copy_command_test.)
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "background_program.h"
#include "ffmpeg_songs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

// The files below `folder`, by name, that a killed or broken writer would leave half made.
std::vector<std::string> temporaries_below(const fs::path& folder) {
    std::vector<std::string> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".trackferry-part")) found.push_back(entry.path());
    return found;
}

TEST(PassSignals, ABreakWhileMeasuringOrConvertingEndsThePassCleanly) {
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty()) GTEST_SKIP() << missing;
    testing_support::TempDir dir;
    // Ten minutes each: long enough that the signal lands while the stage runs.
    const fs::path song = testing_support::make_ffmpeg_song(dir, {"long.flac", "flac", 600});
    std::vector<std::string> songs;
    for (const char* name : {"a.flac", "b.flac", "c.flac"}) {
        fs::copy_file(song, dir / name);
        songs.push_back((dir / name).string());
    }
    struct Case {
        const char* stage;
        std::vector<std::string> options;
        const char* told;  // in the report or the message
    };
    const Case cases[] = {
        {"measuring", {"--loudness", "track"}, "broken while the songs were measured; nothing was copied"},
        {"converting", {"--profile", "Car stereo", "--loudness", "off"}, R"("reason":"break")"},
    };
    for (const Case& c : cases) {
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(c.stage) + (signal == SIGINT ? ", SIGINT" : ", SIGTERM"));
            const fs::path stick = dir / "stick";
            fs::remove_all(stick);
            fs::remove_all(dir / "cache");
            fs::create_directory(stick);
            std::vector<std::string> args{"copy", "all", "--json", "--target", stick.string()};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), songs.begin(), songs.end());
            testing_support::BackgroundOptions options;
            options.output = dir / "report.txt";
            options.environment = {{"XDG_CACHE_HOME", (dir / "cache").string()}};
            testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args, options);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            ASSERT_TRUE(program.running()) << "the stage ended before the signal: " << read_file(options.output);
            kill(program.pid(), signal);
            ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(60)));
            EXPECT_EQ(program.exit_code(), 3);
            const std::string said = read_file(options.output);
            EXPECT_NE(said.find(c.told), std::string::npos) << said;
            for (const auto& entry : fs::directory_iterator(stick))
                EXPECT_EQ(entry.path().filename(), ".trackferry") << "nothing copied: " << entry.path();
            EXPECT_EQ(temporaries_below(stick), std::vector<std::string>{});
            EXPECT_EQ(temporaries_below(dir / "cache"), std::vector<std::string>{});
        }
    }
}

}  // namespace
