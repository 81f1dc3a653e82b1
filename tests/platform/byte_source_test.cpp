/*
 * Tests platform::ByteSource's store of held bytes. NotedBytes records every read_at call, so the
 * table test can check which ranges load fetches at each step and that view returns the file's
 * bytes. Another test gives a source that claims more bytes than it has. The last checks FileBytes
 * and StreamBytes over a real file and a stream.
 */
#include "platform/byte_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "temp_dir.h"

namespace {

// Bytes that differ from position to position, so a shifted view shows.
std::string numbered_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 7 repeats every 256 bytes, and adding i / 251 shifts that pattern, so even stretches 256
    // apart differ.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

using Read = std::pair<std::int64_t, std::int64_t>;  // position, count

// A file in memory that notes every read it is asked for.
class NotedBytes : public platform::ByteSource {
public:
    // A claimed_size of -1 uses the real size. Any other value makes the source claim that size
    // while holding fewer bytes.
    explicit NotedBytes(std::string bytes, std::int64_t claimed_size = -1)
        : ByteSource(claimed_size < 0 ? static_cast<std::int64_t>(bytes.size()) : claimed_size),
          bytes_(std::move(bytes)) {}
    std::vector<Read> reads;

private:
    std::int64_t read_at(std::int64_t position, std::uint8_t* into, std::int64_t count) override {
        reads.emplace_back(position, count);
        const std::string part =
            bytes_.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
        std::copy(part.begin(), part.end(), into);
        // Near the end, substr gives fewer than count bytes, and the short count is returned.
        return static_cast<std::int64_t>(part.size());
    }
    std::string bytes_;
};

TEST(ByteSource, ReadsOnlyWhatItDoesNotHoldAndDropsWhatIsReleased) {
    const struct {
        const char* what;
        std::int64_t release_before, position, count;
        std::vector<Read> reads;
    } steps[] = {
        {"first read", 0, 0, 100, {{0, 100}}},
        {"held already", 0, 10, 90, {}},
        {"extended behind what is held", 0, 0, 300, {{100, 200}}},
        {"reaching past the end of what is held", 0, 250, 100, {{300, 50}}},
        {"with a gap, while the held bytes are still needed", 200, 400, 10, {{350, 60}}},
        {"after the held bytes were released", 5000, 5000, 16, {{5000, 16}}},
        {"before what is held", 0, 64, 8, {{64, 8}}},
        {"the end of the file", 9000, 9872, 128, {{9872, 128}}},
    };
    const std::string file = numbered_bytes(10'000);
    NotedBytes bytes(file);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        bytes.reads.clear();
        bytes.release_before(step.release_before);
        bytes.load(step.position, step.count);
        EXPECT_EQ(bytes.reads, step.reads);
        ASSERT_TRUE(bytes.holds(step.position, step.count));
        EXPECT_EQ(bytes.view(step.position, step.count),
                  file.substr(static_cast<std::size_t>(step.position), static_cast<std::size_t>(step.count)));
    }
}

TEST(ByteSource, AFileShorterThanItsSizeFailsAsAStreamRead) {
    // The source claims 200 bytes but holds 100. Loading [50,150) asks read_at for [100,150), gets
    // nothing back, and throws.
    NotedBytes bytes(numbered_bytes(100), 200);
    bytes.load(0, 100);
    EXPECT_THROW(bytes.load(50, 100), std::ios_base::failure);
}

TEST(ByteSource, FilesAndStreamsGiveTheirBytesFromTheirStart) {
    const std::string content = numbered_bytes(70'000);
    testing_support::TempDir dir;
    const platform::RegularFile file(dir.write("a.bin", content));
    platform::FileBytes from_file(file);
    std::istringstream stream(content);
    // The stream is moved to 500 beforehand, yet the view from 0 must still equal the whole
    // content, so StreamBytes counts from the stream's start.
    stream.seekg(500);
    platform::StreamBytes from_stream(stream);
    for (platform::ByteSource* bytes : std::vector<platform::ByteSource*>{&from_file, &from_stream}) {
        ASSERT_EQ(bytes->size(), 70'000);
        bytes->load(0, 70'000);
        EXPECT_EQ(bytes->view(0, 70'000), content);
    }
}

}  // namespace
