/*
 * Tests a writer that keeps data under a hidden temporary name and gives it the final name only
 * when commit succeeds. The temporary file sits in the destination's folder, or in a separate work
 * folder when one is given. The tests check which names exist before and after commit or
 * abandonment. They also check that New mode refuses an existing file, that Replace mode goes
 * through a symbolic link and keeps the old permissions, that cleanup spares a live writer's file,
 * and how long names and a missing folder are handled. commit returns an error code that is false
 * on success, so EXPECT_FALSE(commit()) asserts success.
 */
#include "platform/safe_file_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SafeFileWriter;
using platform::WriteMode;
using testing_support::read_file;
using testing_support::TempDir;

// Sorts the entry names so comparisons don't depend on the order the directory iterator yields
// them.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFileWriter, TheFinalNameAppearsOnlyOnCommit) {
    TempDir dir;
    {
        SafeFileWriter writer(dir / "list.m3u", WriteMode::New);
        ASSERT_TRUE(writer.write("#EXTM3U\r\n"));
        // Before commit only the temporary name exists: a leading dot and the part suffix, so
        // list.m3u is held as .list.m3u.trackferry-part.
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{".list.m3u.trackferry-part"});
        EXPECT_FALSE(writer.commit());
    }
    // Once the committed writer leaves scope, only the final name remains and the temporary one is
    // gone.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"list.m3u"});
    EXPECT_EQ(read_file(dir / "list.m3u"), "#EXTM3U\r\n");

    {
        // Destroying a writer without commit must remove its temporary file and never create
        // other.m3u.
        SafeFileWriter abandoned(dir / "other.m3u", WriteMode::New);
        abandoned.write("half");
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"list.m3u"});
}

TEST(SafeFileWriter, NewNeverReplacesAndReplaceKeepsModeAndLink) {
    TempDir dir;
    dir.write("old.txt", "old");
    SafeFileWriter late(dir / "old.txt", WriteMode::New);
    late.write("new");
    // In New mode commit refuses an existing destination with file_exists, keeping the old content
    // and leaving no temporary file behind.
    EXPECT_EQ(late.commit(), std::errc::file_exists);
    EXPECT_EQ(read_file(dir / "old.txt"), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"old.txt"});

    ::chmod((dir / "old.txt").c_str(), 0640);
    fs::create_symlink("old.txt", dir / "link.txt");
    // Replacing through a symlink writes the link's target and keeps the link itself rather than
    // turning it into a regular file.
    platform::write_file_safely(dir / "link.txt", "replaced", WriteMode::Replace);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(read_file(dir / "old.txt"), "replaced");
    // The replaced file keeps the 0640 mode set above, which is owner read and write plus group
    // read.
    EXPECT_EQ(fs::status(dir / "old.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SafeFileWriter, CleanupRemovesLeftoversButNotWhatAWriterHolds) {
    TempDir dir;
    // Only a hidden name with the part suffix counts as a leftover; a hidden file without the
    // suffix and a suffixed file without the leading dot belong to the user.
    dir.write(".killed.mp3.trackferry-part", "left by a killed run");
    dir.write(".hidden.mp3", "the user's");
    dir.write("song.mp3.trackferry-part", "the user's too: not hidden");
    SafeFileWriter running(dir / "running.mp3", WriteMode::New);
    ASSERT_TRUE(running.ok());

    // The count is one because the running writer's own temporary file is held and must survive.
    EXPECT_EQ(platform::remove_stale_temporary_files(dir.path()), 1);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{".hidden.mp3", ".running.mp3.trackferry-part",
                                                              "song.mp3.trackferry-part"}));
    // A second writer of the same name must not take a running writer's file.
    SafeFileWriter second(dir / "running.mp3", WriteMode::New);
    // The second writer fails with device_or_resource_busy instead of taking over the running
    // writer's temporary file.
    EXPECT_EQ(second.error(), std::errc::device_or_resource_busy);
    EXPECT_TRUE(running.write("still mine"));
    EXPECT_FALSE(running.commit());
    EXPECT_EQ(read_file(dir / "running.mp3"), "still mine");
}

TEST(SafeFileWriter, LongNamesGetATemporaryNameTheFileSystemTakes) {
    TempDir dir;
    // 251 x's plus .mp3 gives a 255-character name, so adding the dot and the suffix would
    // overflow the usual name limit.
    const std::string name = std::string(251, 'x') + ".mp3";
    platform::write_file_safely(dir / name, "data", WriteMode::New);
    EXPECT_EQ(read_file(dir / name), "data");
    // The temporary name is shortened to exactly 255 characters yet still recognised as temporary,
    // so cleanup can find it.
    EXPECT_EQ(platform::temporary_name_for(dir / name).filename().string().size(), 255u);
    EXPECT_TRUE(platform::is_temporary_name(platform::temporary_name_for(dir / name).filename().string()));
}

TEST(SafeFileWriter, TemporaryFilesInAFolderOfTheirOwn) {
    TempDir dir;
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "A");
    fs::create_directories(dir / "B");
    // Two songs of one name are written at once, both through the shared folder.
    SafeFileWriter a(dir / "A/01 Intro.mp3", WriteMode::New, 0666, dir / "work");
    SafeFileWriter b(dir / "B/01 Intro.mp3", WriteMode::New, 0666, dir / "work");
    ASSERT_TRUE(a.ok() && b.ok());
    // Both destinations are named 01 Intro.mp3, so the second temporary name gets ~2 before the
    // suffix to avoid a clash in the shared folder.
    EXPECT_EQ(names_in(dir / "work"),
              (std::vector<std::string>{".01 Intro.mp3.trackferry-part", ".01 Intro.mp3~2.trackferry-part"}));
    EXPECT_TRUE(names_in(dir / "A").empty()) << "nothing beside the destination";
    a.write("intro of A");
    b.write("intro of B");
    // Committing in the opposite order from creation still sends each file to its own destination.
    EXPECT_FALSE(b.commit());
    EXPECT_FALSE(a.commit());
    EXPECT_EQ(read_file(dir / "A/01 Intro.mp3"), "intro of A");
    EXPECT_EQ(read_file(dir / "B/01 Intro.mp3"), "intro of B");
    EXPECT_TRUE(names_in(dir / "work").empty());

    // Replacing through it, and a writer given up, leave nothing there either.
    SafeFileWriter replacing(dir / "A/01 Intro.mp3", WriteMode::Replace, 0666, dir / "work");
    replacing.write("new intro");
    EXPECT_FALSE(replacing.commit());
    EXPECT_EQ(read_file(dir / "A/01 Intro.mp3"), "new intro");
    {
        SafeFileWriter abandoned(dir / "A/02 Song.mp3", WriteMode::New, 0666, dir / "work");
        abandoned.write("half");
    }
    EXPECT_TRUE(names_in(dir / "work").empty());
    EXPECT_EQ(names_in(dir / "A"), std::vector<std::string>{"01 Intro.mp3"});
}

TEST(SafeFileWriter, AFolderThatCannotBeWrittenGivesTheSystemsReason) {
    TempDir dir;
    SafeFileWriter writer(dir / "missing" / "a.txt", WriteMode::New);
    // The constructor already records the system's reason for failing; later writes fail and
    // commit returns that same error.
    EXPECT_EQ(writer.error(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(writer.write("x"));
    EXPECT_EQ(writer.commit(), std::errc::no_such_file_or_directory);
    // The one-call helper reports the same failure by throwing std::system_error instead of
    // returning a code.
    EXPECT_THROW(platform::write_file_safely(dir / "missing" / "a.txt", "x", WriteMode::Replace), std::system_error);
}

}  // namespace
