// listwright as a user runs it: a copy of the built program in a temporary
// folder of its own (it writes "playlist.m3u" beside itself), started on small
// folder trees.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::TempDir;

namespace {

using testing_support::ProgramRun;
using testing_support::run_program;

// Every line ends in CR LF. With no paths, only the two header lines remain, and this is what a
// run that finds nothing writes.
std::string m3u(const std::vector<std::string>& paths) {
    std::string text = "#EXTM3U\r\n#Created with Listwright Commandline version 0.01\r\n";
    for (const std::string& path : paths) text += path + "\r\n";
    return text;
}

// SetUp copies the built program into dir/program. The playlist it writes beside itself therefore
// lands in dir/program, outside the folder trees that the tests search.
class ListwrightTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir / "program");
        fs::copy_file(testing_support::built_program("listwright"), program());
    }

    fs::path program() const { return dir / "program" / "listwright"; }
    fs::path playlist() const { return dir / "program" / "playlist.m3u"; }
    // canonical resolves any links in the temporary path, so the expected absolute paths match the
    // resolved working folder the program starts in.
    fs::path root() const { return fs::canonical(dir.path()); }

    // Runs the program in the temporary folder (or in `working_folder` below it).
    ProgramRun run(const std::vector<std::string>& arguments, const std::string& working_folder = "") const {
        // An empty working_folder runs the program in dir itself, and folder arguments are taken
        // relative to it.
        return run_program(program(), arguments, dir / working_folder);
    }

    TempDir dir;
};

TEST_F(ListwrightTest, WithoutArgumentsOrAskedForHelpPrintsUsageAndWritesNothing) {
    dir.write("program/playlist.m3u", "earlier list\r\n");
    // "-h" stops the run even when a mask follows it.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"--help"}, {"-h"}, {"/?"}, {"-h", "*.*"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out.starts_with("Listwright Commandline version 0.01"));
        // Only the start of the second line is compared; the rest of that line may differ.
        const std::string from_line_2 = result.out.substr(result.out.find('\n') + 1);
        EXPECT_TRUE(from_line_2.starts_with("Visist: ")) << result.out;
        EXPECT_TRUE(from_line_2.find(" for newer version\n"
                                     "Playlist folder *.mp3 /r [playlist]\n"
                                     "*.mp3 All MP3 or *.* for all\n"
                                     "/r -> Recursive\n"
                                     "[playlist] at this time winamp only\n"
                                     "Sample: playlist *.mp3 /r winamp\n") != std::string::npos)
            << result.out;
        // Usage leaves the earlier playlist untouched and writes none in the working folder.
        EXPECT_EQ(read_file(playlist()), "earlier list\r\n");
        EXPECT_FALSE(fs::exists(dir / "playlist.m3u"));
    }
}

TEST_F(ListwrightTest, RecursesOnlyWithTheROption) {
    // Names whose byte order differs from their order without regard to case ("_" sorts after letters).
    for (const char* file : {"music/B.mp3", "music/a.MP3", "music/c.mp3", "music/_intro.mp3",
                             "music/.hidden.mp3", "music/notes.txt", "music/Sub/z.mp3",
                             "music/Sub/deep/y.mp3", "music/alpha/k.mp3", "music/.cache/q.mp3"})
        dir.write(file, "");
    // Names are ordered without regard to case, as if in capitals, so "." comes first and "_"
    // follows the letters. A folder's files come before its subfolders. A file starting with "."
    // is listed, but nothing under the ".cache" folder is.
    const std::vector<std::string> top{"music/.hidden.mp3", "music/a.MP3", "music/B.mp3", "music/c.mp3",
                                       "music/_intro.mp3"};
    std::vector<std::string> tree = top;
    tree.insert(tree.end(), {"music/alpha/k.mp3", "music/Sub/z.mp3", "music/Sub/deep/y.mp3"});

    const struct {
        std::vector<std::string> options;
        bool recursive;
    } cases[] = {
        {{"/R"}, true},  {{"/r"}, true}, {{"/R", "winamp"}, true}, {{}, false},
        {{"/x"}, false}, {{"R"}, false}, {{"/rr"}, false},
    };
    // Recursion follows only an option that is exactly "/r" or "/R"; "/x", "R" and "/rr" do not
    // turn it on. Each run rewrites the same playlist, so every case checks its own result.
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"music", "*.mp3"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exit_code, 0);
        // A run that finds files prints nothing at all.
        EXPECT_EQ(result.out + result.err, "");
        EXPECT_EQ(read_file(playlist()), m3u(c.recursive ? tree : top));
    }
}

// The mask is matched case-insensitively. "*.*" also takes "noext", which has no dot, and "?"
// stands for exactly one character, so "x22.ogg" is left out. A mask with "/" or an empty mask
// matches nothing.
TEST_F(ListwrightTest, MatchesMasksLikeWindows) {
    for (const char* file :
         {"music/a.mp3", "music/B.Mp3", "music/c.mp3.bak", "music/noext", "music/x1.ogg", "music/x22.ogg"})
        dir.write(file, "");
    const struct {
        const char* mask;
        std::vector<std::string> names;
    } cases[] = {
        {"*.mp3", {"a.mp3", "B.Mp3"}},
        {"*.MP3*", {"a.mp3", "B.Mp3", "c.mp3.bak"}},
        {"*.*", {"a.mp3", "B.Mp3", "c.mp3.bak", "noext", "x1.ogg", "x22.ogg"}},
        {"*", {"a.mp3", "B.Mp3", "c.mp3.bak", "noext", "x1.ogg", "x22.ogg"}},
        {"x?.ogg", {"x1.ogg"}},
        {"NoExt.*", {"noext"}},
        {"noext*.*", {"noext"}},
        {"a.mp3", {"a.mp3"}},
        {"*/a.mp3", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(run({"music", c.mask}).exit_code, 0);
        std::vector<std::string> paths;
        for (const std::string& name : c.names) paths.push_back("music/" + name);
        EXPECT_EQ(read_file(playlist()), m3u(paths));
    }
}

// One "/" joins the folder to each name, whether or not the argument ends in one. With only a mask
// given, the current folder is searched and the paths are written absolute.
TEST_F(ListwrightTest, WritesPathsAsTheFolderWasGiven) {
    dir.write("music/a.mp3", "");
    dir.write("music/sub/b.mp3", "");
    const std::string absolute = (root() / "music").string();
    const struct {
        std::vector<std::string> arguments;
        const char* working_folder;
        std::string prefix;
    } cases[] = {
        {{"music", "*.mp3", "/r"}, "", "music/"},
        {{"music/", "*.mp3", "/r"}, "", "music/"},
        {{absolute, "*.mp3", "/r"}, "", absolute + "/"},
        {{absolute + "/", "*.mp3", "/r"}, "", absolute + "/"},
        {{"*.mp3", "/r"}, "music", absolute + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(run(c.arguments, c.working_folder).exit_code, 0);
        EXPECT_EQ(read_file(playlist()), m3u({c.prefix + "a.mp3", c.prefix + "sub/b.mp3"}));
    }
}

// A lone folder, an empty mask, a missing folder, and a mask that matches nothing in dir all still
// exit 0 and write a playlist with only the header lines.
TEST_F(ListwrightTest, FindsNothingWithoutAMaskOrAnExistingFolder) {
    dir.write("music/a.mp3", "");
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"music"}, {"music", "", "/r"}, {"missing", "*.mp3", "/r"}, {"*.ogg", "/r"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_EQ(run(arguments).exit_code, 0);
        EXPECT_EQ(read_file(playlist()), m3u({}));
    }
}

// Both the 10,000-byte earlier file and the first run's longer list must be replaced entirely,
// leaving no old tail.
TEST_F(ListwrightTest, ASecondRunReplacesThePlaylist) {
    dir.write("music/a.mp3", "");
    dir.write("music/b.ogg", "");
    dir.write("program/playlist.m3u", std::string(10000, 'x'));
    ASSERT_EQ(run({"music", "*.*"}).exit_code, 0);
    ASSERT_EQ(run({"music", "*.ogg"}).exit_code, 0);
    EXPECT_EQ(read_file(playlist()), m3u({"music/b.ogg"}));
    // Written under a temporary name and renamed: nothing else stays beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "program")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"listwright", "playlist.m3u"}));
}

// The stderr message must name the playlist. The folder must be left in place, and no
// ".playlist.m3u.listwright-part" may remain.
TEST_F(ListwrightTest, ReportsAPlaylistThatCannotBeWritten) {
    dir.write("music/a.mp3", "");
    // A folder in the playlist's place cannot be opened for writing, not even by root.
    fs::create_directory(playlist());
    const ProgramRun result = run({"music", "*.mp3"});
    EXPECT_NE(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("playlist.m3u"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_directory(playlist()));
    EXPECT_FALSE(fs::exists(dir / "program" / ".playlist.m3u.listwright-part"));
}

// When the program's folder can't be written, the playlist goes into the working folder "work",
// with paths relative to it.
TEST_F(ListwrightTest, WritesIntoTheCurrentFolderWhenItsOwnFolderIsNotWritable) {
    dir.write("work/music/a.mp3", "");
    ProgramRun result;
    if (geteuid() == 0) {
        // Root may write anywhere: the program runs as the unprivileged user "nobody",
        // to whom the root-owned program folder is as closed as an installed one.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(dir / "work", fs::perms::all);
        // setpriv switches to user and group 65534 with no extra groups; "--" passes the rest to
        // the program as its command and arguments.
        result = run_program(
            "/usr/bin/setpriv",
            {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program().string(), "music", "*.mp3"},
            dir / "work");
    } else {
        // Owner write permission is taken from the program folder for this one run and given back
        // right after it.
        fs::permissions(dir / "program", fs::perms::owner_write, fs::perm_options::remove);
        result = run({"music", "*.mp3"}, "work");
        fs::permissions(dir / "program", fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(read_file(dir / "work" / "playlist.m3u"), m3u({"music/a.mp3"}));
    EXPECT_FALSE(fs::exists(playlist()));
}

TEST_F(ListwrightTest, FollowsLinkedFoldersButNeverInCircles) {
    dir.write("music/a.mp3", "");
    dir.write("music/sub/b.mp3", "");
    dir.write("elsewhere/c.mp3", "");
    // "up" and "again" both lead back into music. Following either would walk the tree again, so
    // each file must appear once. "linked" leads out of the tree, to c.mp3.
    fs::create_directory_symlink("..", dir / "music/sub/up");
    fs::create_directory_symlink("../../music", dir / "music/sub/again");
    fs::create_directory_symlink(dir / "elsewhere", dir / "music/linked");
    fs::create_symlink(dir / "gone.mp3", dir / "music/dangling.mp3");
    const ProgramRun result = run({"music", "*.mp3", "/r"});
    EXPECT_EQ(result.exit_code, 0);
    // The dangling link is listed by its name even though its target is missing. The linked
    // folder's file is listed under the link's path.
    EXPECT_EQ(read_file(playlist()),
              m3u({"music/a.mp3", "music/dangling.mp3", "music/linked/c.mp3", "music/sub/b.mp3"}));
}

TEST_F(ListwrightTest, SkipsFoldersItCannotRead) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    dir.write("music/a.mp3", "");
    dir.write("music/locked/b.mp3", "");
    dir.write("music/open/c.mp3", "");
    // With no permissions, the folder can't be listed. The run must still exit 0 and go on to
    // "open".
    fs::permissions(dir / "music/locked", fs::perms::none);
    EXPECT_EQ(run({"music", "*.mp3", "/r"}).exit_code, 0);
    EXPECT_EQ(read_file(playlist()), m3u({"music/a.mp3", "music/open/c.mp3"}));
}

}  // namespace
