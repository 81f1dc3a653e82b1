// The verify step on real folders: which copies read back as their source,
// which do not, which cannot be read, and how a break ends it.
#include "copy/copy_verifier.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "copy/copy_end.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

class RecordingDisplay : public copy::CopyDisplay {
public:
    std::vector<std::string> verify_counters;
    std::stop_source stop;
    int shown = 0;
    int break_at = -1;  // the user breaks when this many counters and progress calls were shown; -1: never

    void show_counter(std::size_t, std::size_t) override { ADD_FAILURE() << "the verify shows no COPY counter"; }
    void show_progress(std::int64_t, std::int64_t) override { count(); }
    void show_verify_counter(std::size_t n, std::size_t total) override {
        verify_counters.push_back(std::to_string(n) + ":" + std::to_string(total));
        count();
    }
    void show_convert_counter(std::size_t, std::size_t) override {}
    void show_measure_counter(std::size_t, std::size_t) override {}
    void show_flushing() override {}

private:
    void count() {
        if (++shown == break_at) stop.request_stop();
    }
};

std::vector<std::string> destinations(const std::vector<copy::VerifyPair>& pairs) {
    std::vector<std::string> names;
    for (const copy::VerifyPair& pair : pairs) names.push_back(pair.destination);
    return names;
}

// Songs in "Music" and their copies on "stick", byte for byte the same.
class CopyVerifierTest : public testing::Test {
protected:
    CopyVerifierTest() {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            const std::string bytes = std::string(3000, name[0]) + "audio of " + name;
            pairs_.push_back({dir_.write(std::string("Music/") + name, bytes).string(),
                              dir_.write(std::string("stick/") + name, bytes).string(), copy::WholeFile{}});
        }
    }

    TempDir dir_;
    std::vector<copy::VerifyPair> pairs_;
    RecordingDisplay display_;
};

TEST_F(CopyVerifierTest, SortsTheCopiesIntoSameDifferentAndUnreadable) {
    // b.mp3 loses a byte's worth of meaning but keeps its size and time; c.mp3 is gone.
    const auto time = fs::last_write_time(pairs_[1].destination);
    {
        std::fstream stream(pairs_[1].destination, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(1500);
        stream.put('?');
    }
    fs::last_write_time(pairs_[1].destination, time);
    fs::remove(pairs_[2].destination);

    const copy::VerifyReport report = copy::verify_copies(pairs_, display_);
    EXPECT_EQ(report.verified, 1u);
    EXPECT_EQ(destinations(report.mismatched), std::vector<std::string>{pairs_[1].destination});
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed[0].source, pairs_[2].source);
    EXPECT_EQ(report.failed[0].destination, pairs_[2].destination);
    EXPECT_EQ(report.failed[0].reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_FALSE(report.broken);
    EXPECT_EQ(display_.verify_counters, (std::vector<std::string>{"1:3", "2:3", "3:3"}));
    EXPECT_EQ(copy::mismatches_text(report),
              "1 file differs from its source: the medium may be failing:\r\n" + pairs_[1].destination);
}

TEST_F(CopyVerifierTest, TheBytesOnTheMediumDecide) {
    // The files on disk are the same; the medium hands back garbage for b.mp3.
    const std::string bad = pairs_[1].destination;
    const auto failing_medium = [&](const platform::RegularFile& copy, void* buffer, std::size_t size,
                                    std::int64_t offset) {
        const ssize_t n = platform::read_at(copy, buffer, size, offset);
        struct stat copy_status {}, bad_status {};
        if (n > 0 && ::fstat(copy.fd(), &copy_status) == 0 && ::stat(bad.c_str(), &bad_status) == 0 &&
            copy_status.st_ino == bad_status.st_ino)
            static_cast<char*>(buffer)[n - 1] ^= 0x20;
        return n;
    };
    const copy::VerifyReport report = copy::verify_copies(pairs_, display_, {}, failing_medium);
    EXPECT_EQ(report.verified, 2u);
    EXPECT_EQ(destinations(report.mismatched), std::vector<std::string>{bad});
    EXPECT_TRUE(report.failed.empty());
}

TEST_F(CopyVerifierTest, ABreakLeavesTheRestUnverified) {
    // Each copy here is one chunk: its counter, then a progress call when its
    // size is known and one after the chunk. A break is heeded at the next
    // of those or before the next copy.
    struct Case {
        int break_at;
        std::size_t verified;
        std::vector<std::string> counters;
    };
    const Case cases[] = {
        {0, 0, {}},                    // before anything was read
        {1, 0, {"1:3"}},               // as the first copy's counter was shown
        {4, 1, {"1:3", "2:3"}},        // between the first copy and the second
        {8, 2, {"1:3", "2:3", "3:3"}},  // in the last copy
    };
    for (const Case& c : cases) {
        RecordingDisplay display;
        display.break_at = c.break_at;
        if (c.break_at == 0) display.stop.request_stop();
        const copy::VerifyReport report = copy::verify_copies(pairs_, display, display.stop.get_token());
        EXPECT_TRUE(report.broken) << c.break_at;
        EXPECT_EQ(report.verified, c.verified) << c.break_at;
        EXPECT_TRUE(report.mismatched.empty() && report.failed.empty()) << c.break_at;
        EXPECT_EQ(display.verify_counters, c.counters) << c.break_at;
    }
}

TEST(MismatchesText, CountsThemAndListsTenAtMost) {
    copy::VerifyReport report;
    EXPECT_EQ(copy::mismatches_text(report), "");
    for (int i = 1; i <= 12; ++i)
        report.mismatched.push_back(
            {"/music/" + std::to_string(i), "/t/" + std::to_string(i), copy::WholeFile{}});
    std::string expected = "12 file differs from its source: the medium may be failing:";
    for (int i = 1; i <= 10; ++i) expected += "\r\n/t/" + std::to_string(i);
    EXPECT_EQ(copy::mismatches_text(report), expected + "\r\nand 2 more");
}

}  // namespace
