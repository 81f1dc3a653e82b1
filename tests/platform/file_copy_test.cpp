/*
 * Exercises platform::copy_file on real files. It covers chunked copies with progress calls, the
 * modification time carried over, and New mode refusing any existing name. It also covers
 * cancellation, and Replace mode keeping the old file until the new one is whole. Further cases
 * cover spliced sources made of a head, a byte range and a tail, and a source that shrinks
 * mid-copy. Copies that are killed, run under a file-size limit or need a private mount run in a
 * child process, so the test process keeps its own limits and mounts. The failing cases also check
 * that neither a partial file nor a temporary file is left in the destination folder.
 */
#include "platform/file_copy.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "pattern_bytes.h"
#include "platform/safe_file_writer.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::CopyOutcome;
using testing_support::read_file;
using testing_support::pattern_bytes;
using testing_support::TempDir;

// Progress callback that never cancels; a CopyProgress that returns false stops the copy, as the
// cancel tests below show.
const platform::CopyProgress keep_going = [](std::int64_t, std::int64_t) { return true; };

TEST(FileCopy, CopiesInChunksAndKeepsTheModificationTime) {
    TempDir dir;
    // Three chunks plus five bytes leave a short final chunk, so the copy has to handle a last
    // read smaller than copy_chunk_size.
    const std::string bytes = pattern_bytes(3 * platform::copy_chunk_size + 5);
    const fs::path source = dir.write("music/a.mp3", bytes);
    // A time 400 days back, so a destination stamped with the current time would fail the
    // comparison below.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(source, old_time);

    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const auto result =
        platform::copy_file(platform::whole_file(source), dir / "a.mp3", platform::WriteMode::New,
                            [&](std::int64_t copied, std::int64_t total) {
                                calls.emplace_back(copied, total);
                                return true;
                            });
    ASSERT_EQ(result.outcome, CopyOutcome::Copied) << result.error.message();
    EXPECT_EQ(read_file(dir / "a.mp3"), bytes);
    EXPECT_EQ(fs::last_write_time(dir / "a.mp3"), old_time);
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Only the ends of the progress sequence are fixed: the first call reports 0 of the size
    // before any byte moves, and the last reports the whole size; the calls in between depend on
    // the chunking.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), std::make_pair(std::int64_t{0}, size));
    EXPECT_EQ(calls.back(), std::make_pair(size, size));
}

TEST(FileCopy, NeverReplacesWhatIsAlreadyThere) {
    TempDir dir;
    const fs::path source = dir.write("music/a.mp3", "new");
    dir.write("existing.mp3", "old");
    fs::create_directory(dir / "folder.mp3");
    // A file, a directory and a dangling symbolic link all count as taken names; following the
    // link would create nowhere.mp3, which the last check rules out.
    fs::create_symlink(dir / "nowhere.mp3", dir / "link.mp3");

    for (const char* name : {"existing.mp3", "folder.mp3", "link.mp3"}) {
        EXPECT_EQ(platform::copy_file(platform::whole_file(source), dir / name, platform::WriteMode::New,
                                      keep_going)
                      .outcome,
                  CopyOutcome::Exists)
            << name;
    }
    EXPECT_EQ(read_file(dir / "existing.mp3"), "old");
    EXPECT_FALSE(fs::exists(dir / "nowhere.mp3"));  // nothing written through the link
}

TEST(FileCopy, CancelInTheMiddleLeavesNoFile) {
    TempDir dir;
    const fs::path source = dir.write("music/big.mp3", pattern_bytes(4 * platform::copy_chunk_size));
    int calls = 0;
    // The callback answers true on its first two calls and false on the third, so the copy stops
    // after some bytes are written; the destination must then not exist at all.
    const auto result =
        platform::copy_file(platform::whole_file(source), dir / "big.mp3", platform::WriteMode::New,
                            [&](std::int64_t, std::int64_t) { return ++calls < 3; });
    EXPECT_EQ(result.outcome, CopyOutcome::Cancelled);
    EXPECT_FALSE(fs::exists(dir / "big.mp3"));
}

TEST(FileCopy, SourcesThatAreNoFileFailWithoutADestination) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A missing path, a directory and a FIFO each must fail with an error code set and without
    // dir/copy ever appearing.
    for (const char* name : {"missing.mp3", "folder", "pipe"}) {
        const auto result = platform::copy_file(platform::whole_file(dir / name), dir / "copy",
                                                platform::WriteMode::New, keep_going);
        EXPECT_EQ(result.outcome, CopyOutcome::Failed) << name;
        EXPECT_TRUE(result.error) << name;
        EXPECT_FALSE(fs::exists(dir / "copy")) << name;
    }
}

// Names in `folder`, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted so comparisons do not depend on the order the directory is iterated in.
    std::sort(names.begin(), names.end());
    return names;
}

// Copies `source` to `destination` in a child process that is killed in the
// middle of the chunk loop, as a pulled cable or kill -9 would end it.
void copy_killed_midway(const fs::path& source, const fs::path& destination) {
    // The child runs the copy and raises SIGKILL on its third progress call, so it dies with data
    // already written but the copy not finished.
    const pid_t child = fork();
    if (child == 0) {
        int chunks = 0;
        platform::copy_file(platform::whole_file(source), destination, platform::WriteMode::New,
                            [&](std::int64_t, std::int64_t) {
                                if (++chunks == 3) std::raise(SIGKILL);
                                return true;
                            });
        // _exit skips the parent's atexit handlers and gtest teardown if the copy returns in the
        // child instead of dying.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Passes only if the child ended by SIGKILL, so a copy that never reached a third progress
    // call fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(FileCopy, AKilledCopyLeavesNothingUnderTheFinalNameAndIsCleanedUpLater) {
    TempDir dir;
    const std::string bytes = pattern_bytes(4 * platform::copy_chunk_size);
    const fs::path source = dir.write("music/big.mp3", bytes);
    fs::create_directory(dir / "stick");

    copy_killed_midway(source, dir / "stick" / "big.mp3");
    // The killed copy leaves only its hidden temporary file, a leading dot plus the name plus
    // .trackferry-part, and nothing under the final name.
    EXPECT_EQ(names_in(dir / "stick"), std::vector<std::string>{".big.mp3.trackferry-part"});
    // remove_stale_temporary_files returns how many left-overs it deleted, here exactly one, after
    // which the folder is empty.
    EXPECT_EQ(platform::remove_stale_temporary_files(dir / "stick"), 1);
    EXPECT_TRUE(names_in(dir / "stick").empty());

    // The copy of the same file after a kill takes the left-over's place.
    copy_killed_midway(source, dir / "stick" / "big.mp3");
    // No cleanup runs between the second kill and this copy, so copy_file itself has to get past
    // the left-over temporary file of the same name; afterwards only the final name remains.
    ASSERT_EQ(platform::copy_file(platform::whole_file(source), dir / "stick" / "big.mp3",
                                  platform::WriteMode::New, keep_going)
                  .outcome,
              CopyOutcome::Copied);
    EXPECT_EQ(names_in(dir / "stick"), std::vector<std::string>{"big.mp3"});
    EXPECT_EQ(read_file(dir / "stick" / "big.mp3"), bytes);
}

TEST(FileCopy, AFullMediumLeavesNoPartialFile) {
    // The process may write no file larger than 1 MiB: what a full medium does
    // to a copy, without needing one.
    TempDir dir;
    const fs::path source = dir.write("music/big.mp3", pattern_bytes(3 * platform::copy_chunk_size));
    // The lambda's return value comes back as code; 10, 11 and 12 each name the step that went
    // wrong, and 0 means the copy failed as expected.
    const int code = testing_support::run_in_child([&] {
        // Soft and hard limits both equal one chunk, so the first chunk fits and a later write
        // goes past the limit, as on a full medium.
        const rlimit limit{platform::copy_chunk_size, platform::copy_chunk_size};
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of killing the
        // process, and copy_file must report it as file_too_large.
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        const auto result = platform::copy_file(platform::whole_file(source), dir / "big.mp3",
                                                platform::WriteMode::New, keep_going);
        if (result.outcome != CopyOutcome::Failed) return 11;
        return result.error == std::errc::file_too_large ? 0 : 12;
    });
    EXPECT_EQ(code, 0);
    // Checked again in the parent after the child has exited: no partial file may remain.
    EXPECT_FALSE(fs::exists(dir / "big.mp3"));
}

TEST(FileCopy, AFullFileSystemReportsNoSpaceAndLeavesNoPartialFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir dir;
    const fs::path source = dir.write("music/big.mp3", pattern_bytes(3 * platform::copy_chunk_size));
    fs::create_directory(dir / "stick");
    // The mount lives in the child's own mount namespace and ends with it.
    const int code = testing_support::run_in_child([&] {
        // unshare gives the child its own mount namespace, and remounting / as recursively private
        // keeps the 1 MiB tmpfs from showing outside it; any failure returns 77, which the parent
        // turns into a skip.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", (dir / "stick").c_str(), "tmpfs", 0, "size=1m") != 0)
            return 77;
        const auto free = platform::free_space(dir / "stick");
        // The tmpfs has to report at most 1 MiB free, so a copy of three chunks cannot fit and the
        // no-space error is certain.
        if (!free || *free > 1024 * 1024) return 10;
        const auto result = platform::copy_file(platform::whole_file(source), dir / "stick" / "big.mp3",
                                                platform::WriteMode::New, keep_going);
        if (result.outcome != CopyOutcome::Failed || result.error != std::errc::no_space_on_device) return 11;
        if (fs::exists(dir / "stick" / "big.mp3")) return 12;
        // Free space equal to what it was before the copy shows that the failed copy gave back the
        // blocks it had taken, not only removed its name.
        return platform::free_space(dir / "stick") == free ? 0 : 13;
    });
    if (code == 77) GTEST_SKIP() << "this machine does not allow a private mount";
    EXPECT_EQ(code, 0);
}

TEST(FileCopy, ReplacingKeepsTheOldFileUntilTheNewOneIsComplete) {
    TempDir dir;
    const std::string bytes = pattern_bytes(3 * platform::copy_chunk_size);
    const fs::path source = dir.write("music/big.mp3", bytes);
    const fs::path old = dir.write("stick/big.mp3", "the old copy");
    const auto names_on_stick = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "stick")) names.push_back(entry.path().filename());
        return names;
    };

    // A break in the middle, and a medium that takes no more than 1 MiB.
    int calls = 0;
    // The first progress call comes at 0 bytes, so returning false on the second stops the
    // replacement after some data has been written.
    const auto break_later = [&](std::int64_t, std::int64_t) { return ++calls < 2; };
    EXPECT_EQ(
        platform::copy_file(platform::whole_file(source), old, platform::WriteMode::Replace, break_later)
            .outcome,
        CopyOutcome::Cancelled);
    // Second failure of the same replacement, this time by the one-chunk size limit; after both,
    // the old file must keep its bytes and no temporary may sit beside it.
    const int code = testing_support::run_in_child([&] {
        const rlimit limit{platform::copy_chunk_size, platform::copy_chunk_size};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        return platform::copy_file(platform::whole_file(source), old, platform::WriteMode::Replace,
                                   keep_going)
                           .outcome == CopyOutcome::Failed
                   ? 0
                   : 11;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(old), "the old copy");
    EXPECT_EQ(names_on_stick(), std::vector<std::string>{"big.mp3"});

    ASSERT_EQ(platform::copy_file(platform::whole_file(source), old, platform::WriteMode::Replace, keep_going)
                  .outcome,
              CopyOutcome::Copied);
    EXPECT_EQ(read_file(old), bytes);
    // A finished replacement also carries over the source's modification time.
    EXPECT_EQ(platform::file_stamp(old)->modified, platform::file_stamp(source)->modified);
    EXPECT_EQ(names_on_stick(), std::vector<std::string>{"big.mp3"});
}

TEST(FileCopy, ASpliceIsItsHeadTheSourcesRangeAndItsTail) {
    TempDir dir;
    constexpr auto chunk = static_cast<std::int64_t>(platform::copy_chunk_size);
    // Three chunks plus 100 bytes, so ranges can end inside the short last chunk.
    const std::string bytes = pattern_bytes(3 * chunk + 100);
    const fs::path source = dir.write("music/a.mp3", bytes);
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(source, old_time);
    const std::string head = "a new tag";
    const std::string tail = "TAG at the end";
    const auto size = static_cast<std::int64_t>(bytes.size());

    struct Splice {
        std::string_view head;
        std::int64_t begin = 0;
        std::int64_t end = 0;
        std::string_view tail;
    };
    struct Case {
        const char* what;
        Splice splice;
        bool replacing;
        int cancel_at;  // the progress call that breaks; 0: none
        CopyOutcome outcome;
        std::error_code error;
    };
    // Worked example for the first case: the copy holds the 9-byte head, source bytes 10 up to
    // 3*chunk+50 exclusive, then the 14-byte tail. A range ending at size+1 runs past the source
    // and gives source_changed_error, and end before begin gives invalid_argument.
    const Case cases[] = {
        {"a range over several chunks", {head, 10, 3 * chunk + 50, tail}, false, 0, CopyOutcome::Copied, {}},
        {"replacing", {head, 10, 3 * chunk + 50, tail}, true, 0, CopyOutcome::Copied, {}},
        {"the whole source behind a head", {head, 0, size, {}}, false, 0, CopyOutcome::Copied, {}},
        {"no audio at all", {head, 5, 5, tail}, false, 0, CopyOutcome::Copied, {}},
        {"a break in the middle", {head, 0, size, tail}, false, 3, CopyOutcome::Cancelled, {}},
        {"a break in the middle of a replacement", {head, 0, size, tail}, true, 3, CopyOutcome::Cancelled, {}},
        {"a source shorter than the range", {head, 0, size + 1, tail}, false, 0, CopyOutcome::Failed,
         platform::source_changed_error()},
        {"the same over a file", {head, 0, size + 1, tail}, true, 0, CopyOutcome::Failed,
         platform::source_changed_error()},
        {"a range that ends before it begins", {head, 10, 5, tail}, false, 0, CopyOutcome::Failed,
         std::make_error_code(std::errc::invalid_argument)},
    };
    // Each case gets its own folder, stick1, stick2 and so on, so one case's left-overs cannot
    // affect the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stick = "stick" + std::to_string(++n);
        const fs::path folder = dir / stick;
        const fs::path destination = folder / "a.mp3";
        fs::create_directory(folder);
        if (c.replacing) dir.write(stick + "/a.mp3", "the old copy");

        std::vector<std::pair<std::int64_t, std::int64_t>> calls;
        const auto progress = [&](std::int64_t copied, std::int64_t total) {
            calls.emplace_back(copied, total);
            // Returns false exactly on the cancel_at-th call; a cancel_at of 0 never matches
            // because the count starts at 1.
            return static_cast<int>(calls.size()) != c.cancel_at;
        };
        // whole_file builds the CopySource for the source path, and the four splice fields are
        // then overwritten from the case.
        platform::CopySource copy = platform::whole_file(source);
        copy.head = c.splice.head;
        copy.begin = c.splice.begin;
        copy.end = c.splice.end;
        copy.tail = c.splice.tail;
        const auto result = platform::copy_file(
            copy, destination, c.replacing ? platform::WriteMode::Replace : platform::WriteMode::New,
            progress);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.error, c.error);
        // After a success, or when an old copy was there to keep, exactly one name remains; after
        // a failed or cancelled new copy the folder must be empty.
        EXPECT_EQ(names_in(folder).size(), c.outcome == CopyOutcome::Copied || c.replacing ? 1u : 0u)
            << "no temporary file left";
        if (c.outcome != CopyOutcome::Copied) {
            EXPECT_EQ(read_file(destination), c.replacing ? "the old copy" : "");
            continue;
        }
        // The bytes the splice should produce; for the case with no audio, begin equals end and
        // this is head plus tail only.
        const std::string meant =
            std::string(c.splice.head) + bytes.substr(c.splice.begin, c.splice.end - c.splice.begin) +
            std::string(c.splice.tail);
        EXPECT_EQ(read_file(destination), meant);
        EXPECT_EQ(fs::last_write_time(destination), old_time);
        const auto total = static_cast<std::int64_t>(meant.size());
        // Progress totals count the head and tail as well as the range, not the size of the source
        // file.
        EXPECT_EQ(calls.front(), std::make_pair(std::int64_t{0}, total));
        EXPECT_EQ(calls.back(), std::make_pair(total, total));
    }
    // No case may change the source itself.
    EXPECT_EQ(read_file(source), bytes);
}

TEST(FileCopy, ASourceThatShrinksMeanwhileGivesNoCopy) {
    TempDir dir;
    const fs::path source = dir.write("music/a.mp3", pattern_bytes(3 * platform::copy_chunk_size));
    const auto result = platform::copy_file(platform::whole_file(source), dir / "a.mp3",
                                            platform::WriteMode::New, [&](std::int64_t copied, std::int64_t) {
                                                // After the first chunk the source is cut to one
                                                // chunk plus one byte, so it runs out before the
                                                // size the copy began with; the result must be
                                                // source_changed_error, not a short copy.
                                                if (copied > 0)
                                                    fs::resize_file(source, platform::copy_chunk_size + 1);
                                                return true;
                                            });
    EXPECT_EQ(result.outcome, CopyOutcome::Failed);
    EXPECT_EQ(result.error, platform::source_changed_error());
    EXPECT_FALSE(fs::exists(dir / "a.mp3"));
}

TEST(FileCopy, FreeSpaceAndSizesOfWhatIsThere) {
    TempDir dir;
    dir.write_sized("a.mp3", 1234);
    // size_of_file gives nullopt for a missing path and for a directory, and free_space gives
    // nullopt for a missing path.
    EXPECT_EQ(platform::size_of_file(dir / "a.mp3"), 1234);
    EXPECT_EQ(platform::size_of_file(dir / "missing.mp3"), std::nullopt);
    EXPECT_EQ(platform::size_of_file(dir.path()), std::nullopt);
    EXPECT_GT(platform::free_space(dir.path()).value_or(0), 0);
    EXPECT_EQ(platform::free_space(dir / "missing"), std::nullopt);
    // flush_file_system returns an error code: empty, so false, on success, and set for a path
    // that does not exist.
    EXPECT_FALSE(platform::flush_file_system(dir.path()));
    EXPECT_TRUE(platform::flush_file_system(dir / "missing"));
}

}  // namespace
