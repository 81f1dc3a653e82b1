// The safe writer on a real exFAT file system on a loop device, mounted
// through FUSE as most desktops mount sticks: that driver refuses the
// exclusive rename, so the check-and-rename path is what runs there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "exfat_stick.h"
#include "platform/file_copy.h"
#include "platform/safe_file_writer.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::CopyOutcome;
using testing_support::ExfatStick;
using testing_support::read_file;
using testing_support::TempDir;

TEST(ExfatStick, CopiesNeverReplaceAndLeaveNoTemporaryFiles) {
    TempDir dir;
    const ExfatStick stick(dir);
    if (!stick.why_not().empty()) GTEST_SKIP() << stick.why_not();
    const auto keep_going = [](std::int64_t, std::int64_t) { return true; };
    const std::string bytes(3 * platform::copy_chunk_size + 7, 'm');
    const fs::path source = dir.write("Music/Song.mp3", bytes);

    ASSERT_EQ(platform::copy_file(platform::whole_file(source), stick / "Song.mp3", platform::WriteMode::New,
                                  keep_going)
                  .outcome,
              CopyOutcome::Copied);
    EXPECT_EQ(read_file(stick / "Song.mp3"), bytes);
    dir.write("Music/Other.mp3", "other");
    EXPECT_EQ(platform::copy_file(platform::whole_file(dir / "Music/Other.mp3"), stick / "Song.mp3",
                                  platform::WriteMode::New, keep_going)
                  .outcome,
              CopyOutcome::Exists);
    EXPECT_EQ(read_file(stick / "Song.mp3"), bytes);

    // A file that appears while the copy runs is not replaced either.
    platform::SafeFileWriter late(stick / "Late.mp3", platform::WriteMode::New);
    late.write("late copy");
    std::ofstream(stick / "Late.mp3") << "came first";
    EXPECT_EQ(late.commit(), std::errc::file_exists);
    EXPECT_EQ(read_file(stick / "Late.mp3"), "came first");

    platform::write_file_safely(stick / "list.m3u", "old", platform::WriteMode::Replace);
    platform::write_file_safely(stick / "list.m3u", "new", platform::WriteMode::Replace);
    EXPECT_EQ(read_file(stick / "list.m3u"), "new");

    std::ofstream(stick / ".Gone.mp3.trackferry-part") << "left by a killed copy";
    EXPECT_EQ(platform::remove_stale_temporary_files(stick / ""), 1);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(stick / "")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Late.mp3", "Song.mp3", "list.m3u"}));
}

}  // namespace
