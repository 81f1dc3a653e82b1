// A pipe, socket or device where the program expects a file: every command
// refuses it at once instead of waiting for a writer that never comes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "background_program.h"
#include "temp_dir.h"

namespace {

using testing_support::BackgroundOptions;
using testing_support::BackgroundProgram;
using testing_support::built_program;
using testing_support::read_file;
using testing_support::TempDir;

// One command line to run while the FIFOs below stand in for its input files.
struct PipeCase {
    const char* what;
    std::vector<std::string> arguments;  // "{dir}" stands for the test's folder
    // Cases marked false are checked only for exiting within the wait, not for their exit code or
    // message.
    bool refused;                        // false: the command's own result for an unreadable file
};

TEST(PipeInputs, APipeNamedAsAnyInputNeverBlocksACommand) {
    TempDir dir;
    // Each path is made a FIFO, creating parent folders first for the lang and html paths. Opening
    // a FIFO for reading with no writer blocks, and the five-second wait below catches that.
    for (const char* pipe : {"list.m3u", "song.mp3", "cover.jpg", "lang/language.lng", "html/HTML.ini"}) {
        std::filesystem::create_directories((dir / pipe).parent_path());
        ASSERT_EQ(mkfifo((dir / pipe).c_str(), 0600), 0) << pipe;
    }
    // A regular 256-byte file, so tag set has a real target while only its cover is a pipe.
    dir.write("real.mp3", std::string(256, '\0'));
    // The list refers to real.mp3, so in the entity dictionary case the only pipe is
    // html/HTML.ini.
    dir.write("list.wpl", "<?wpl version=\"1.0\"?>\n<media src=\"real.mp3\"/>\n");
    std::filesystem::create_directory(dir / "stick");

    const std::vector<PipeCase> cases = {
        {"read", {"read", "list.m3u"}, true},
        {"read --json", {"read", "--json", "list.m3u"}, true},
        {"totals --list", {"totals", "--list", "list.m3u"}, true},
        {"copy --list", {"copy", "all", "--target", "stick", "--list", "list.m3u"}, true},
        {"copy by-album --list", {"copy", "by-album", "--target", "stick", "--list", "list.m3u"}, true},
        {"play", {"play", "--wav-out", "out.wav", "song.mp3"}, true},
        {"tag set --cover", {"tag", "set", "real.mp3", "--cover", "cover.jpg"}, true},
        {"language file", {"text", "MAIN", "KEY", "fallback", "--app-dir", "{dir}/lang"}, false},
        {"entity dictionary", {"read", "--app-dir", "{dir}/html", "list.wpl"}, false},
        {"info", {"info", "song.mp3"}, true},
        {"tags", {"tags", "song.mp3"}, true},
    };
    for (const PipeCase& pipe_case : cases) {
        std::vector<std::string> arguments;
        for (std::string argument : pipe_case.arguments) {
            // Replaces the five characters of "{dir}" with the test folder's path.
            if (const auto at = argument.find("{dir}"); at != std::string::npos)
                argument.replace(at, 5, dir.path().string());
            arguments.push_back(argument);
        }
        const auto output = dir / "output.txt";
        // Removing the previous output keeps one case from being judged by another case's text.
        std::filesystem::remove(output);
        BackgroundOptions options;
        options.working_folder = dir.path();
        options.output = output;
        BackgroundProgram program(built_program("trackferry"), arguments, options);
        // A command that blocked on a pipe would not exit within five seconds. The assertion then
        // ends the test at that case.
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(5))) << pipe_case.what << " waits on the pipe";
        if (pipe_case.refused) {
            // Exit code 3 marks a command that ran but had a file fail, and the output must give
            // the reason.
            EXPECT_EQ(program.exit_code(), 3) << pipe_case.what;
            EXPECT_NE(read_file(output).find("not a regular file"), std::string::npos)
                << pipe_case.what << ": " << read_file(output);
        }
    }
}

}  // namespace
