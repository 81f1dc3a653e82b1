/*
 * Tests compare_copy, which reads a copy back through a CopyReader and compares it with what its
 * CopySource should produce. The ReadBack fixture writes a three-chunk source and an identical
 * copy. Tests then alter the copy, pass in readers that corrupt, fail or shorten reads, or splice
 * a head, a range and a tail. Each checks the outcome (Same, Differs, Failed or Cancelled), the
 * error code and the progress calls. The last test uses mmap and mincore to check that the copy's
 * pages are gone from the page cache before it is read.
 */
#include "platform/read_back.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pattern_bytes.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadBackOutcome;
using testing_support::pattern_bytes;
using testing_support::TempDir;

const platform::CopyProgress keep_going = [](std::int64_t, std::int64_t) { return true; };

// copy_chunk_size as a signed 64-bit value, so offset arithmetic with progress values and read
// offsets needs no casts.
constexpr std::int64_t chunk = platform::copy_chunk_size;

// A source of three chunks and its copy on "the stick", byte for byte the same.
class ReadBack : public testing::Test {
protected:
    // Members are initialised in declaration order, and dir_ is declared first, so the folder
    // exists before source_ and copy_ are written into it.
    ReadBack()
        : bytes_(pattern_bytes(3 * platform::copy_chunk_size)),
          source_(dir_.write("music/a.mp3", bytes_)),
          copy_(dir_.write("stick/a.mp3", bytes_)) {}

    // Defaults to platform::read_at, the plain reader; tests pass their own reader to act as a
    // medium.
    platform::ReadBackResult compare(const platform::CopyReader& reader = platform::read_at) const {
        return platform::compare_copy(platform::whole_file(source_), copy_, keep_going, reader);
    }

    TempDir dir_;
    std::string bytes_;
    fs::path source_;
    fs::path copy_;
};

TEST_F(ReadBack, ACopyWithItsSourcesBytesIsTheSame) {
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const auto result = platform::compare_copy(platform::whole_file(source_), copy_,
                                               [&](std::int64_t compared, std::int64_t total) {
                                                   calls.emplace_back(compared, total);
                                                   return true;
                                               });
    EXPECT_EQ(result.outcome, ReadBackOutcome::Same) << result.error.message();
    EXPECT_FALSE(result.error);
    // One call before any read, then one after each chunk: 0, chunk, 2*chunk and 3*chunk, each out
    // of 3*chunk.
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {0, 3 * chunk}, {chunk, 3 * chunk}, {2 * chunk, 3 * chunk}, {3 * chunk, 3 * chunk}};
    EXPECT_EQ(calls, expected);

    // Two empty files compare as Same.
    const fs::path empty = dir_.write("music/empty.mp3", "");
    EXPECT_EQ(
        platform::compare_copy(platform::whole_file(empty), dir_.write("stick/empty.mp3", ""), keep_going)
            .outcome,
        ReadBackOutcome::Same);
}

// Overwrites one byte of `file` in place, keeping its size.
void overwrite_byte(const fs::path& file, std::int64_t offset) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekg(offset);
    const char old = static_cast<char>(stream.get());
    stream.seekp(offset);
    // XOR with 0x5A always changes the byte and keeps the size, so only reading the bytes can
    // reveal it.
    stream.put(static_cast<char>(old ^ 0x5A));
}

TEST_F(ReadBack, ACopyThatDiffersIsFoundWhateverItsTimeSays) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool read;  // whether the bytes had to be read to find it
    };
    const Case cases[] = {
        {"one byte in the middle", [](const fs::path& file) { overwrite_byte(file, 3 * chunk / 2); }, true},
        {"the last byte", [](const fs::path& file) { overwrite_byte(file, 3 * chunk - 1); }, true},
        {"shorter", [](const fs::path& file) { fs::resize_file(file, 3 * chunk - 1); }, false},
        {"longer", [](const fs::path& file) { fs::resize_file(file, 3 * chunk + 1); }, false},
    };
    for (const Case& c : cases) {
        const fs::path copy = dir_.write("stick/changed.mp3", bytes_);
        const auto time = fs::last_write_time(copy);
        c.change(copy);
        // The copy's old modification time is restored, so a check that trusted time stamps would
        // wrongly call it Same.
        fs::last_write_time(copy, time);

        int progress_calls = 0;
        const auto result =
            platform::compare_copy(platform::whole_file(source_), copy, [&](std::int64_t, std::int64_t) {
                ++progress_calls;
                return true;
            });
        EXPECT_EQ(result.outcome, ReadBackOutcome::Differs) << c.what;
        EXPECT_FALSE(result.error) << c.what;
        // A size that differs is found with no progress call at all, while a changed byte needs
        // the bytes read.
        EXPECT_EQ(progress_calls > 0, c.read) << c.what;
    }
}

TEST_F(ReadBack, WhatCannotBeReadAsAFileFails) {
    fs::create_directory(dir_ / "stick/folder.mp3");
    ASSERT_EQ(mkfifo((dir_ / "stick/pipe.mp3").c_str(), 0600), 0);
    struct Case {
        fs::path source;
        fs::path copy;
        std::error_code error;
    };
    // The missing files give the system's own code, and so does the directory; the pipe is
    // neither, so it gets not_regular_file_error.
    const Case cases[] = {
        {source_, dir_ / "stick/missing.mp3", std::make_error_code(std::errc::no_such_file_or_directory)},
        {dir_ / "music/missing.mp3", copy_, std::make_error_code(std::errc::no_such_file_or_directory)},
        {source_, dir_ / "stick/folder.mp3", std::make_error_code(std::errc::is_a_directory)},
        {source_, dir_ / "stick/pipe.mp3", platform::not_regular_file_error()},
    };
    for (const Case& c : cases) {
        const auto result = platform::compare_copy(platform::whole_file(c.source), c.copy, keep_going);
        EXPECT_EQ(result.outcome, ReadBackOutcome::Failed) << c.copy;
        EXPECT_EQ(result.error, c.error) << c.copy;
    }
}

TEST_F(ReadBack, CancelAtTheFirstProgressCallReadsNothing) {
    int reads = 0;
    // The first progress call comes before any read, so cancelling there must leave the reader
    // unused.
    const auto result = platform::compare_copy(
        platform::whole_file(source_), copy_, [](std::int64_t, std::int64_t) { return false; },
        [&](const platform::RegularFile& copy, void* buffer, std::size_t size, std::int64_t offset) {
            ++reads;
            return platform::read_at(copy, buffer, size, offset);
        });
    EXPECT_EQ(result.outcome, ReadBackOutcome::Cancelled);
    EXPECT_EQ(reads, 0);
}

// What a medium hands back decides, whatever the copy's pages said when it was written.
TEST_F(ReadBack, TheMediumsBytesDecide) {
    struct Case {
        const char* what;
        platform::CopyReader reader;
        ReadBackOutcome outcome;
        std::error_code error;
    };
    const Case cases[] = {
        {"garbage in the second chunk",
         [](const platform::RegularFile& copy, void* buffer, std::size_t size, std::int64_t offset) {
             const ssize_t n = platform::read_at(copy, buffer, size, offset);
             // The byte at offset chunk + 10 is flipped only in the read whose range holds it,
             // whatever the size of that read.
             if (offset <= chunk + 10 && chunk + 10 < offset + n)
                 static_cast<char*>(buffer)[chunk + 10 - offset] ^= 1;
             return n;
         },
         ReadBackOutcome::Differs, {}},
        {"a removed stick",
         [](const platform::RegularFile& copy, void* buffer, std::size_t size, std::int64_t offset) -> ssize_t {
             // Reads within the first chunk work and any later one fails with EIO, as a removed
             // stick would; that errno must come back as io_error.
             if (offset < chunk) return platform::read_at(copy, buffer, size, offset);
             errno = EIO;
             return -1;
         },
         ReadBackOutcome::Failed, std::make_error_code(std::errc::io_error)},
        {"an end before the size",
         [](const platform::RegularFile& copy, void* buffer, std::size_t size, std::int64_t offset) -> ssize_t {
             // End of file from 2*chunk on makes the copy look shorter than its size, which counts
             // as Differs, not as an error.
             return offset >= 2 * chunk ? 0 : platform::read_at(copy, buffer, size, offset);
         },
         ReadBackOutcome::Differs, {}},
        {"a few bytes at a time",
         [](const platform::RegularFile& copy, void* buffer, std::size_t size, std::int64_t offset) {
             // Reads capped at 100000 bytes make compare_copy loop over short reads and still
             // reach Same.
             return platform::read_at(copy, buffer, std::min<std::size_t>(size, 100000), offset);
         },
         ReadBackOutcome::Same, {}},
    };
    for (const Case& c : cases) {
        const auto result = compare(c.reader);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
}

TEST_F(ReadBack, ASplicedCopyIsComparedWithWhatItWasMeantToHold) {
    const std::string head = "new tag at the head";
    const std::string tail = "TAG at the end";
    const auto spliced = [&](std::int64_t begin, std::int64_t end, const fs::path& file) {
        platform::CopySource source = platform::whole_file(file);
        source.head = head;
        source.begin = begin;
        source.end = end;
        source.tail = tail;
        return source;
    };
    const platform::CopySource splice = spliced(100, 2 * chunk + 7, source_);
    // The range 100 to 2*chunk+7 holds 2*chunk-93 bytes, so meant is the head, those bytes, then
    // the tail.
    const std::string meant = head + bytes_.substr(100, 2 * chunk - 93) + tail;
    const auto changed = [&](std::size_t at) {
        std::string bytes = meant;
        bytes[at] ^= 1;
        return bytes;
    };
    // Garbage from the medium in the audio's second chunk.
    const platform::CopyReader failing_medium = [](const platform::RegularFile& copy, void* buffer, std::size_t size,
                                                   std::int64_t offset) {
        const ssize_t n = platform::read_at(copy, buffer, size, offset);
        // Same corruption as in the medium test, here falling in the spliced copy's second chunk.
        if (offset <= chunk + 10 && chunk + 10 < offset + n) static_cast<char*>(buffer)[chunk + 10 - offset] ^= 1;
        return n;
    };
    struct Case {
        const char* what;
        std::string copy;
        platform::CopySource splice;
        platform::CopyReader reader;
        ReadBackOutcome outcome;
    };
    // Offset head.size()+chunk lies chunk bytes into the audio part. In the last case the range
    // ends two bytes past the 3*chunk source; the copy supplies "xx" there, yet the result is
    // still Differs with no error.
    const Case cases[] = {
        {"as it was meant", meant, splice, platform::read_at, ReadBackOutcome::Same},
        {"a byte of the head", changed(3), splice, platform::read_at, ReadBackOutcome::Differs},
        {"a byte of the audio", changed(head.size() + chunk), splice, platform::read_at,
         ReadBackOutcome::Differs},
        {"the last byte of the tail", changed(meant.size() - 1), splice, platform::read_at,
         ReadBackOutcome::Differs},
        {"the source as it is", bytes_, splice, platform::read_at, ReadBackOutcome::Differs},
        {"the medium's bytes", meant, splice, failing_medium, ReadBackOutcome::Differs},
        {"a source shorter than the range", head + bytes_.substr(100) + "xx" + tail,
         spliced(100, 3 * chunk + 2, source_), platform::read_at, ReadBackOutcome::Differs},
    };
    for (const Case& c : cases) {
        const fs::path copy = dir_.write("stick/spliced.mp3", c.copy);
        std::vector<std::int64_t> totals;
        const auto result = platform::compare_copy(
            c.splice, copy,
            [&](std::int64_t, std::int64_t total) {
                totals.push_back(total);
                return true;
            },
            c.reader);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        // No case here sets an error code, including the source that runs short of its range.
        EXPECT_FALSE(result.error) << c.what;
        if (c.outcome == ReadBackOutcome::Same) {
            // The last progress total is the length of the spliced content, not of the source
            // file.
            EXPECT_EQ(totals.back(), std::int64_t(meant.size())) << c.what;
        }
    }
    // A missing source still fails with the system's no-such-file code when spliced.
    const auto missing =
        platform::compare_copy(spliced(100, 2 * chunk + 7, dir_ / "music/missing.mp3"), copy_, keep_going);
    EXPECT_EQ(missing.outcome, ReadBackOutcome::Failed);
    EXPECT_EQ(missing.error, std::make_error_code(std::errc::no_such_file_or_directory));
}

// How many of the file's pages the page cache holds.
std::size_t cached_pages(const platform::RegularFile& file) {
    // mincore reports one byte per page, so the vector's length is rounded up: a one-byte file
    // still takes one page.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = static_cast<std::size_t>(file.size());
    void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, file.fd(), 0);
    // On failure the file's size is returned, so an expectation of zero cached pages cannot pass
    // by accident.
    if (map == MAP_FAILED) return size;
    std::vector<unsigned char> resident((size + page - 1) / page);
    const int status = mincore(map, size, resident.data());
    munmap(map, size);
    if (status != 0) return size;
    std::size_t count = 0;
    // The low bit of each entry says whether that page is resident.
    for (const unsigned char bits : resident) count += bits & 1;
    return count;
}

TEST_F(ReadBack, TheCopyIsReadFromTheMediumNotFromTheCache) {
    struct statfs status {};
    ASSERT_EQ(statfs(copy_.c_str(), &status), 0);
    // On tmpfs or ramfs memory is the medium and its pages cannot be dropped, so the test is
    // skipped there.
    if (status.f_type == TMPFS_MAGIC || status.f_type == RAMFS_MAGIC)
        GTEST_SKIP() << "the temporary folder is in memory: its pages are its medium";
    // The copy was just written, so some of its pages are cached; without that the later zero
    // would prove nothing.
    ASSERT_GT(cached_pages(platform::RegularFile(copy_)), 0u);  // just written

    std::vector<std::size_t> cached_at_reads;
    const auto result = compare([&](const platform::RegularFile& copy, void* buffer, std::size_t size,
                                    std::int64_t offset) {
        // Sampled at the first read, offset 0: by then compare_copy must have dropped every cached
        // page of the copy.
        if (offset == 0) cached_at_reads.push_back(cached_pages(copy));
        return platform::read_at(copy, buffer, size, offset);
    });
    EXPECT_EQ(result.outcome, ReadBackOutcome::Same);
    EXPECT_EQ(cached_at_reads, std::vector<std::size_t>{0});
}

}  // namespace
