// Disc images read back with a real ISO 9660 reader (xorriso).
#include "disc/iso_image.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <regex>
#include <set>

#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::TempDir;

// The tests expect xorriso at this fixed path. read_image reports a failure when it is absent
// instead of skipping.
const fs::path xorriso = "/usr/bin/xorriso";

// Runs the reader on `image`: `settings` come before it loads the image, `commands` after.
testing_support::ProgramRun read_image(const fs::path& image, const std::vector<std::string>& settings,
                                       const std::vector<std::string>& commands) {
    if (!fs::exists(xorriso)) ADD_FAILURE() << "xorriso (Debian package xorriso) is needed to read images";
    // Sets a UTF-8 locale so the German and Japanese names compare equal to the expected UTF-8
    // strings.
    setenv("LC_ALL", "C.UTF-8", 1);  // the reader prints names in the locale's character set
    std::vector<std::string> arguments = settings;
    // -indev loads the image, so settings must come before it and commands after it.
    arguments.insert(arguments.end(), {"-indev", image.string()});
    arguments.insert(arguments.end(), commands.begin(), commands.end());
    return run_program(xorriso, arguments, image.parent_path());
}

// The paths of one of the image's name trees: "nojoliet" reads the Rock Ridge
// names, "norock" the Joliet names, "ecma119" the plain ISO 9660 names.
std::set<std::string> listing(const fs::path& image, const std::string& tree) {
    std::set<std::string> paths;
    const auto run = read_image(image, {"-read_fs", tree}, {"-find", "/"});
    std::istringstream lines(run.out);
    // -find prints each path in single quotes. Only such lines are taken, with the quotes
    // stripped, and all other output is ignored.
    for (std::string line; std::getline(lines, line);)
        if (line.size() >= 2 && line.front() == '\'' && line.back() == '\'')
            paths.insert(line.substr(1, line.size() - 2));
    return paths;
}

// The primary volume descriptor's fields by the reader's names ("Volume Id", "App Id", "CopyrightFile").
std::map<std::string, std::string> primary_descriptor(const fs::path& image) {
    std::map<std::string, std::string> fields;
    const auto run = read_image(image, {}, {"-pvd_info"});
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // A field line uses " : " or ": " as its separator. The name is the text before it with
        // trailing spaces trimmed, and the value is the text after the next ": ". For example,
        // "Volume Id    : X" gives "Volume Id" → "X". Lines with neither separator are skipped.
        const auto colon = line.find(" : ") != std::string::npos ? line.find(" : ") : line.find(": ");
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        name.erase(name.find_last_not_of(' ') + 1);
        fields[name] = line.substr(line.find(": ", colon) + 2);
    }
    return fields;
}

std::set<std::string> files_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Progress callback that never cancels.
bool keep_going(std::uint64_t, std::uint64_t) {
    return true;
}

// Runs the image write in a child process after `restrict` (a limit, other
// privileges) and returns its outcome: "written", "cancelled" or the error.
std::string write_in_child(const std::function<void()>& restrict, const fs::path& source,
                           const fs::path& image) {
    // The pipe carries the outcome text from child to parent, because the restrictions run only in
    // the child.
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Limits and identity changes apply only in the forked child. In the test process they
        // would stay in effect for every later test.
        restrict();
        std::string outcome;
        try {
            outcome = disc::write_iso_image(source, image, keep_going) == disc::IsoWriteResult::Written
                          ? "written"
                          : "cancelled";
        } catch (const std::exception& error) {
            outcome = error.what();
        }
        // The result of write is not checked. A failed write leaves the outcome short, and the
        // assertions then report it.
        const ssize_t ignored = write(channel[1], outcome.data(), outcome.size());
        static_cast<void>(ignored);
        // _exit keeps the forked copy of the test runner from running exit handlers or flushing
        // its copied output buffers.
        _exit(0);
    }
    close(channel[1]);
    std::string outcome;
    char buffer[512];
    // Reads until end of file, which comes when the child exits and closes its write end. The
    // parent closed its own write end first, or read would never see end of file.
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    // Reaps the child. Its status is not used, because the outcome text carries the result.
    waitpid(child, &status, 0);
    return outcome;
}

TEST(IsoImage, HoldsTheTreeWithLongNamesInEveryNameTreeAndTheIdentifiers) {
    TempDir dir;
    const fs::path target = dir / "target";
    const std::string long_name = "Grüße aus Köln/Ärzte & Söhne - Ein sehr langer Titel mit Umlauten.mp3";
    dir.write("target/" + long_name, "first song");
    dir.write("target/Grüße aus Köln/Bonus/.hidden cover.jpg", "picture");
    dir.write("target/top level song with a long name.mp3", "second song");
    dir.write("target/日本語の曲名.mp3", "third song");
    // .trackferry is written under the target but is missing from the expected tree, so the image
    // must leave it out.
    dir.write("target/.trackferry/made", "the copies' record, no part of the music");
    fs::create_directories(target / "Empty folder");

    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    const fs::path image = dir / "music.iso";
    // The callback records every (written, total) pair so progress can be checked afterwards.
    EXPECT_EQ(disc::write_iso_image(target, image,
                                    [&](std::uint64_t written, std::uint64_t total) {
                                        calls.emplace_back(written, total);
                                        return true;
                                    }),
              disc::IsoWriteResult::Written);

    const std::set<std::string> tree{"/",
                                     "/Empty folder",
                                     "/Grüße aus Köln",
                                     "/" + long_name,
                                     "/Grüße aus Köln/Bonus",
                                     "/Grüße aus Köln/Bonus/.hidden cover.jpg",
                                     "/top level song with a long name.mp3",
                                     "/日本語の曲名.mp3"};
    // Both the Rock Ridge and the Joliet trees must hold the full long and non-Latin names.
    EXPECT_EQ(listing(image, "nojoliet"), tree);
    EXPECT_EQ(listing(image, "norock"), tree);
    const std::set<std::string> iso9660 = listing(image, "ecma119");
    // The plain ISO 9660 tree has one entry per path, but with short names.
    EXPECT_EQ(iso9660.size(), tree.size());
    // Each level is a slash, one to eight upper-case letters, digits or underscores, then an
    // optional dot with up to three more. A trailing slash allows the root "/".
    const std::regex eight_dot_three("(/[A-Z0-9_]{1,8}(\\.[A-Z0-9_]{0,3})?)*/?");
    for (const std::string& path : iso9660) EXPECT_TRUE(std::regex_match(path, eight_dot_three)) << path;

    const auto descriptor = primary_descriptor(image);
    EXPECT_EQ(descriptor.at("Volume Id"), "ZumaroTrackferry");
    EXPECT_EQ(descriptor.at("App Id"), "ZumaroTrackferry");
    EXPECT_EQ(descriptor.at("CopyrightFile"), "created_with_zumaro_trackferry");

    const fs::path extracted = dir / "extracted";
    // -osirrox on allows extracting files from the image onto disk.
    read_image(image, {"-osirrox", "on"}, {"-extract", "/", extracted.string()});
    EXPECT_EQ(read_file(extracted / long_name), "first song");
    EXPECT_EQ(read_file(extracted / "日本語の曲名.mp3"), "third song");

    // Progress starts at zero and ends with written equal to total, which equals the final image
    // size.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().first, 0u);
    EXPECT_EQ(calls.back().first, calls.back().second);
    EXPECT_EQ(calls.back().second, fs::file_size(image));
    // Only the image and the two folders remain, so no temporary file is left beside the image.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"extracted", "music.iso", "target"}));
}

TEST(IsoImage, ReplacesAnEarlierImageInsideTheFolderWithoutTakingItIn) {
    TempDir dir;
    dir.write("song.mp3", "song");
    // The image path lies inside the source folder and already exists. The new image must not take
    // in the old one, and it replaces the old one under the same name.
    const fs::path image = dir.write("old.iso", "an earlier image");
    EXPECT_EQ(disc::write_iso_image(dir.path(), image, keep_going), disc::IsoWriteResult::Written);
    EXPECT_EQ(listing(image, "nojoliet"), (std::set<std::string>{"/", "/song.mp3"}));
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"old.iso", "song.mp3"}));
}

TEST(IsoImage, CancelLeavesNoFile) {
    TempDir dir;
    // 2 MiB, so the write makes progress calls that can stop it.
    dir.write_sized("target/big.mp3", 2 << 20);
    // stop_after 0 cancels at the first call. With 1, a first call at written 0 passes and the
    // next one cancels.
    for (const std::uint64_t stop_after : {std::uint64_t{0}, std::uint64_t{1}}) {
        const auto progress = [&](std::uint64_t written, std::uint64_t) { return written < stop_after; };
        EXPECT_EQ(disc::write_iso_image(dir / "target", dir / "music.iso", progress),
                  disc::IsoWriteResult::Cancelled);
        EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"target"})) << stop_after;
    }
}

TEST(IsoImage, FailuresLeaveNoFileAndSayWhatWentWrong) {
    TempDir dir;
    try {
        // A missing source folder must throw IsoError, and the message must name the folder.
        disc::write_iso_image(dir / "gone", dir / "music.iso", keep_going);
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const disc::IsoError& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "gone").string()), std::string::npos) << error.what();
    }

    // A file that vanishes while the image is written: the writer is still
    // busy with the large file (more than its buffer holds) when it goes.
    dir.write_sized("target/a large song.mp3", 8 << 20);
    const fs::path vanishing = dir.write("target/z short song.mp3", "short");
    // Removes the short file on every progress call. fs::remove returns false for a file already
    // gone, so later calls do nothing.
    const auto remove_vanishing = [&](std::uint64_t, std::uint64_t) {
        fs::remove(vanishing);
        return true;
    };
    try {
        disc::write_iso_image(dir / "target", dir / "music.iso", remove_vanishing);
        ADD_FAILURE() << "no error for a file that cannot be read";
    } catch (const disc::IsoError& error) {
        EXPECT_NE(std::string(error.what()).find("z short song.mp3"), std::string::npos) << error.what();
    }
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"target"}));
}

TEST(IsoImage, FullDiskLeavesNoFile) {
    TempDir dir;
    dir.write_sized("target/song.mp3", 200000);
    const auto small_disk = [] {
        // A file size limit of 100000 bytes, below the 200000-byte song, so the image cannot fit.
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails as on a full disk
    };
    const std::string outcome = write_in_child(small_disk, dir / "target", dir / "music.iso");
    // The error names the image file, and no partial image remains.
    EXPECT_NE(outcome.find("music.iso"), std::string::npos) << outcome;
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"target"}));
}

TEST(IsoImage, AFileThatCannotBeReadStopsTheImage) {
    TempDir dir;
    dir.write("target/readable.mp3", "song");
    const fs::path locked = dir.write("target/locked/secret.mp3", "song");
    // No permissions on the file, so reading it fails for any user but root.
    fs::permissions(locked, fs::perms::none);
    fs::create_directory(dir / "out");
    // Root reads every file: the write runs as an ordinary user then.
    for (const fs::path& folder : {dir.path(), dir / "target", dir / "target/locked"})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // out is writable by all so the ordinary user can create the image there. The other folders
    // give others read and execute so that user can walk them.
    fs::permissions(dir / "out", fs::perms::all);
    const auto ordinary_user = [] {
        // Already an ordinary user: nothing to drop.
        if (geteuid() != 0) return;
        const gid_t nogroup = 65534;
        // Supplementary groups and the gid change before the uid, since after setuid the process
        // may no longer change them. Any failure ends the child with no outcome, which fails the
        // assertions.
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0) _exit(1);
    };
    const std::string outcome = write_in_child(ordinary_user, dir / "target", dir / "out/music.iso");
    EXPECT_NE(outcome.find("secret.mp3"), std::string::npos) << outcome;
    // The failed write left nothing in out.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(IsoImageFileName, AddsIsoOnlyToANameWithoutExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"/media/stick/music", "/media/stick/music.iso"},
        {"/media/stick/music.iso", "/media/stick/music.iso"},
        {"/media/stick/music.img", "/media/stick/music.img"},
        {"/media/disc.v2/music", "/media/disc.v2/music.iso"},
        {"music", "music.iso"},
    };
    // .iso is added only when the last component has no extension. A dot in a folder name, as in
    // disc.v2, does not count.
    for (const auto& [chosen, name] : cases) EXPECT_EQ(disc::iso_image_file_name(chosen), name) << chosen;

    // The save request offers a single ISO filter, a default name, and starts in the root folder.
    const seams::FilePickRequest request = disc::iso_save_request();
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "ISO");
    EXPECT_EQ(request.filters[0].patterns, "*.iso");
    EXPECT_EQ(request.default_name, "playlist.iso");
    EXPECT_EQ(request.initial_folder, "/");
}

}  // namespace
