// The console front end run as a process, as scripts use it.
#include <gtest/gtest.h>

#include "../tags/mpeg_fixtures.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using testing_support::built_program;
using testing_support::run_program;
using testing_support::TempDir;

// --version prints the program's name and version on one line. text --help prints that command's
// usage.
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
    // The file's section is [misc], while the command asks for MISC, so the lookup has to match
    // across case to print the translation.
    dir.write("language.lng", "[misc]\nCOPY_FINISH=\"Kopieren fertig\"\n");
    const auto translated =
        run_program(built_program("trackferry"), {"text", "MISC", "COPY_FINISH", "Copy is finished", "--app-dir",
                                                  dir.path().string()},
                    dir.path());
    EXPECT_EQ(translated.exit_code, 0);
    EXPECT_EQ(translated.out, "Kopieren fertig\n");

    // NOWINAMP is not in the file, so the default given on the command line is printed.
    const auto fallback = run_program(built_program("trackferry"),
                                      {"text", "MISC", "NOWINAMP", "NOT a standard Winamp list", "--app-dir",
                                       dir.path().string()},
                                      dir.path());
    EXPECT_EQ(fallback.out, "NOT a standard Winamp list\n");
}

TEST(TrackferryCli, BadArgumentsAreRefusedWithAMessage) {
    TempDir dir;
    // The bad calls are: no arguments, an unknown command, too few words, one word too many,
    // --app-dir without a value, and an unknown option. Each must exit non-zero, give a reason on
    // standard error and print nothing on standard output.
    const std::vector<std::vector<std::string>> bad_calls = {
        {},
        {"no-such-command"},
        {"text", "MISC"},
        {"text", "MISC", "KEY", "default", "extra"},
        {"text", "MISC", "KEY", "--app-dir"},
        {"text", "MISC", "KEY", "--unknown"},
    };
    for (const auto& args : bad_calls) {
        const auto run = run_program(built_program("trackferry"), args, dir.path());
        EXPECT_NE(run.exit_code, 0) << testing::PrintToString(args);
        EXPECT_FALSE(run.err.empty()) << testing::PrintToString(args);
        EXPECT_TRUE(run.out.empty()) << testing::PrintToString(args);
    }
}

// One exit-code scheme for every command: 0 done, 2 a wrong call (nothing
// done), 3 the command ran but a file, the medium or a peer failed. Results go
// to standard output; reasons and what the window would show in a box go to
// standard error, one per line.
TEST(TrackferryCli, ExitCodesAndStreamsOfEveryCommand) {
    TempDir dir;
    // Six constant-bitrate frames make a file small enough that info and tags can still read it.
    dir.write("song.mp3", mpeg_fixtures::cbr_frames(6));
    // A bare list that read and totals resolve to the absolute path of song.mp3, warning on
    // standard error that it is not a standard Winamp list.
    dir.write("notalist.txt", "song.mp3\n");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "stick");
    // Commands print absolute paths, so the expected texts are built from this path.
    const std::string d = dir.path().string();
    const std::string missing_file = ": no such file\n";
    // The cases share one folder and run in order. The first copy puts song.mp3 on stick, so the
    // identical second call and the dry run both find it already there, and the dry run writes
    // nothing to standard error. The update check points at port 1 on this machine and is expected
    // to fail.
    const struct {
        std::vector<std::string> arguments;
        int exit_code;
        std::string out;  // exact, or the start of the text when it ends with "..."
        std::string err;  // the same
    } cases[] = {
        {{"no-such-command"}, 2, "", "trackferry: unknown command 'no-such-command'\n..."},
        {{"text", "MISC", "KEY", "fallback"}, 0, "fallback\n", ""},
        {{"text", "MISC", "KEY", "--app-dir", "gone"}, 3, "", "trackferry text: no such folder: gone\n"},
        {{"info", "song.mp3"}, 0, "FilePath: song.mp3\n...", ""},
        {{"info", "gone.mp3", "song.mp3"}, 3, "FilePath: song.mp3\n...", "trackferry info: gone.mp3" + missing_file},
        {{"info", "--json", "folder"}, 3, "", "trackferry info: folder: is a folder\n"},
        {{"tags", "song.mp3"}, 0, "File: \"song.mp3\"\n...", ""},
        {{"tags", "folder"}, 3, "", "trackferry tags: folder: is a folder\n"},
        {{"tag", "set", "folder", "--title", "x"}, 3, "", "trackferry tag: folder: is a folder\n"},
        {{"tag", "set", "song.mp3", "--rating", "x"}, 2, "",
         "trackferry tag: --rating needs a number from 0 to 255\nTry 'trackferry tag --help'.\n"},
        {{"read", "notalist.txt"}, 0, d + "/song.mp3\n", "NOT a standard Winamp list\n"},
        {{"read", "gone.m3u"}, 3, "", "trackferry read: cannot read the playlist gone.m3u" + missing_file},
        {{"read", "--json", "folder"}, 3, "", "trackferry read: cannot read the playlist folder: is a folder\n"},
        {{"scan", "gone"}, 3, "", "trackferry scan: cannot search the folder gone\n"},
        {{"scan", "folder", "--only", "aiff"}, 2, "", "trackferry scan: unknown file type 'aiff'..."},
        {{"totals", "--list", "notalist.txt"}, 0, "Altogether : 1 songs\n...", "NOT a standard Winamp list\n"},
        {{"totals", "--list", "gone.m3u"}, 3, "", "trackferry totals: cannot read the playlist gone.m3u" + missing_file},
        {{"copy", "all", "--app-dir", d, "--target", "stick", "song.mp3"}, 0,
         "copied " + d + "/song.mp3 -> " + d + "/stick/song.mp3\n", "Copy is finished\n1 copied\n"},
        {{"copy", "all", "--app-dir", d, "--target", "stick", "song.mp3"}, 0,
         "already there " + d + "/song.mp3 -> " + d + "/stick/song.mp3\n", "Copy is finished\n1 already there\n"},
        {{"copy", "all", "--dry-run", "--target", "stick", "song.mp3"}, 0,
         "already there " + d + "/song.mp3 -> " + d + "/stick/song.mp3\n", ""},
        {{"copy", "all", "--app-dir", d, "--target", "stick", "--json", "gone.mp3"}, 3, "{\"command\":\"all\"...",
         "Copy ended with problems\n1 failed\n\n1 file could not be copied:\n" + d + "/gone.mp3: no such file\n"},
        {{"copy", "all", "--target", "stick"}, 2, "",
         "trackferry copy: nothing to copy: give ENTRY paths or --list\nTry 'trackferry copy --help'.\n"},
        {{"copy", "all", "--target", "gone", "song.mp3"}, 3, "",
         "trackferry copy: " + d + "/gone is not on a mounted drive: the copies would go to this computer's ..."},
        {{"copy", "all", "--target", "stick", "--list", "gone.m3u"}, 3, "",
         "trackferry copy: cannot read the playlist gone.m3u" + missing_file},
        {{"copy", "all", "--target", "stick", "--select", "1", "song.mp3"}, 2, "",
         "trackferry copy: all takes no --select\nTry 'trackferry copy --help'.\n"},
        {{"play", "--wav-out", "heard.wav", "gone.mp3"}, 3, "gone.mp3\n",
         "trackferry play: Cannot open file gone.mp3: No such file or directory\n"},
        {{"iso", "--target", "stick"}, 2, "", "trackferry iso: expected --target DIR --out FILE\n..."},
        {{"iso", "--target", "gone", "--out", "disc.iso"}, 3, "", "trackferry iso: " + d + "/gone: ..."},
        {{"remote", "fly"}, 2, "", "trackferry remote: unknown action fly\n..."},
        {{"remote", "status"}, 3, "", "trackferry remote: no media player on the session bus\n"},
        {{"update-check", "--url", "http://127.0.0.1:1", "--app-dir", d}, 3, "",
         "Error while update. Try again later Result: ..."},
    };
    // An expected text ending in "..." matches as a prefix: "FilePath: song.mp3\n..." accepts any
    // output that starts with "FilePath: song.mp3\n". Any other expected text must match exactly.
    const auto matches = [](const std::string& text, const std::string& expected) {
        if (!expected.ends_with("...")) return text == expected;
        return text.starts_with(expected.substr(0, expected.size() - 3));
    };
    // Points the session bus at a socket path inside the test folder that does not exist, so
    // remote status finds no player whatever the machine runs.
    const testing_support::EnvironmentSettings no_bus = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + d + "/no-bus"}};
    for (const auto& c : cases) {
        const auto run = run_program(built_program("trackferry"), c.arguments, dir.path(), no_bus);
        const std::string call = testing::PrintToString(c.arguments);
        // Standard error is attached to an exit-code mismatch, since it usually gives the reason.
        EXPECT_EQ(run.exit_code, c.exit_code) << call << "\n" << run.err;
        EXPECT_TRUE(matches(run.out, c.out)) << call << "\nout: " << run.out;
        EXPECT_TRUE(matches(run.err, c.err)) << call << "\nerr: " << run.err;
    }
}

}  // namespace
