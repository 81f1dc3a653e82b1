// The folder command's search on real folder trees.
#include "tracklist/folder_scan.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using tracklist::ScanFilter;

// What a scan appends, as paths relative to the scanned folder.
std::vector<std::string> relative(const tracklist::ScanResult& result, const fs::path& root) {
    std::vector<std::string> paths;
    // Drops the root's text plus one separator, so for root /t/root the path /t/root/alpha/One.mp3
    // becomes alpha/One.mp3. This holds only while each found path starts with the root written
    // without a trailing slash.
    for (const std::string& path : result.paths) paths.push_back(path.substr(root.string().size() + 1));
    return paths;
}

class FolderScan : public testing::Test {
protected:
    FolderScan() {
        // Each file holds "x", and a name with a slash lands in a subfolder. The tree mixes letter
        // cases in names and extensions and has a hidden file, a hidden folder, a folder named
        // like an mp3 and a .trackferry-part copy.
        for (const char* file : {"b.mp3", "A.MP3", "_c.wav", "song.mid", "song.MIDI", "x.midi", "notes.txt",
                                 ".hidden.mp3", "Zeta/z.ogg", "alpha/two.WMA", "alpha/One.mp3",
                                 "alpha/deep/d.mp3", ".private/secret.mp3", "music.mp3/inside.mp3",
                                 "alpha/.half.mp3.trackferry-part", "Zeta/rip.FLAC", "Zeta/talk.opus",
                                 "Zeta/phone.m4a"})
            tree_.write(std::string("root/") + file, "x");
    }
    fs::path root() const { return tree_ / "root"; }
    std::vector<std::string> scan(const ScanFilter& filter) {
        return relative(tracklist::scan_folder(root(), filter, true), root());
    }

    TempDir tree_;
};

TEST_F(FolderScan, EachFilterChoice) {
    const struct {
        const char* name;
        ScanFilter filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"all files, hidden file included, hidden folder not entered, a copy being written left out, names in "
         "order without regard to case",
         {.all_files = true},
         {".hidden.mp3", "A.MP3", "b.mp3", "notes.txt", "song.mid", "song.MIDI", "x.midi", "_c.wav",
          "alpha/One.mp3", "alpha/two.WMA", "alpha/deep/d.mp3", "music.mp3/inside.mp3", "Zeta/phone.m4a",
          "Zeta/rip.FLAC", "Zeta/talk.opus", "Zeta/z.ogg"}},
        {"mp3 in any case; a folder named like one is no file",
         {.mp3 = true},
         {".hidden.mp3", "A.MP3", "b.mp3", "alpha/One.mp3", "alpha/deep/d.mp3", "music.mp3/inside.mp3"}},
        {"midi is .MIDI only, never .mid", {.midi = true}, {"song.MIDI", "x.midi"}},
        {"several types", {.wav = true, .ogg = true, .wma = true}, {"_c.wav", "alpha/two.WMA", "Zeta/z.ogg"}},
        {"the later formats", {.flac = true, .opus = true, .m4a = true},
         {"Zeta/phone.m4a", "Zeta/rip.FLAC", "Zeta/talk.opus"}},
        {"no choice at all", {}, {}},
    };
    // The expected order lists a folder's own files first and then its subfolders. Both are sorted
    // without regard to case, and _c.wav comes after x.midi, so '_' sorts after the letters.
    // Within alpha, One.mp3 and two.WMA come before deep/d.mp3.
    for (const auto& c : cases) EXPECT_EQ(scan(c.filter), c.expected) << c.name;
}

TEST_F(FolderScan, WithoutRecursionOnlyTheFolderItself) {
    // The folder is passed with a trailing slash, but relative() strips the root without one plus
    // a single character. The expected names therefore hold only if the scan does not double the
    // slash.
    const auto found = tracklist::scan_folder(root().string() + "/", {.mp3 = true}, false);
    EXPECT_EQ(relative(found, root()), (std::vector<std::string>{".hidden.mp3", "A.MP3", "b.mp3"}));
}

TEST_F(FolderScan, LinksAreFollowedButALoopEnds) {
    fs::create_directory_symlink(root(), root() / "alpha" / "deep" / "back");  // to a folder above
    fs::create_directory_symlink(root() / "Zeta", root() / "linked");          // to a folder beside
    fs::create_symlink(root() / "b.mp3", root() / "link.mp3");
    // The link back up to the root adds nothing under alpha/deep/back. The link beside is searched
    // as its own folder and sorts between alpha and music.mp3. The file link counts as a file.
    EXPECT_EQ(
        scan({.mp3 = true, .ogg = true}),
        (std::vector<std::string>{".hidden.mp3", "A.MP3", "b.mp3", "link.mp3", "alpha/One.mp3",
                                  "alpha/deep/d.mp3", "linked/z.ogg", "music.mp3/inside.mp3", "Zeta/z.ogg"}));
}

TEST_F(FolderScan, AFolderThatCannotBeSearchedContributesNothing) {
    const auto missing = tracklist::scan_folder((tree_ / "missing").string(), {.all_files = true}, true);
    EXPECT_FALSE(missing.folder_readable);
    EXPECT_TRUE(missing.paths.empty());

    fs::permissions(root() / "alpha", fs::perms::none);
    // The system lets root read any folder, so the scan runs as a user who cannot.
    fs::permissions(tree_.path(), fs::perms::all);
    // The child reports through a pipe and leaves with _exit, so nothing from the test framework
    // runs again in the forked copy.
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed before the user, because once the user id is no longer root the
        // group can no longer be changed. Exit 3 marks a failed switch and exit 4 a short write.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string lines;
        const auto found = tracklist::scan_folder(root(), {.all_files = true}, true);
        for (const auto& path : relative(found, root())) lines += path + "\n";
        lines += found.folder_readable ? "readable\n" : "unreadable\n";
        const bool written =
            ::write(pipe_ends[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipe_ends[1]);
    std::string output;
    char buffer[4096];
    // The read loop ends only at end of file, which comes once every write end is closed. That is
    // why the parent closed its own copy first.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Everything under alpha is missing, yet the scan still reports the folder as readable,
    // because only a subfolder failed.
    EXPECT_EQ(
        output,
        ".hidden.mp3\nA.MP3\nb.mp3\nnotes.txt\nsong.mid\nsong.MIDI\nx.midi\n_c.wav\nmusic.mp3/inside.mp3\n"
        "Zeta/phone.m4a\nZeta/rip.FLAC\nZeta/talk.opus\nZeta/z.ogg\nreadable\n");
}

TEST_F(FolderScan, TheProgressCallbackCanStopTheSearch) {
    std::vector<std::size_t> told;
    // The callback gets the running count of paths found, and returning false at 3 ends the
    // search. The result keeps exactly those three paths and has stopped set.
    const auto found = tracklist::scan_folder(root(), {.all_files = true}, true, [&](std::size_t count) {
        told.push_back(count);
        return count < 3;
    });
    EXPECT_TRUE(found.stopped);
    EXPECT_EQ(found.paths.size(), 3u);
    EXPECT_EQ(told.back(), 3u);
}

}  // namespace
