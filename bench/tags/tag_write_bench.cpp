// Cost of writing an ID3v2 tag into a 10 MB MP3 file:
// - a change that fits the tag's padding: bytes written (from /proc/self/io)
//   against the tag's size, and the time it takes;
// - a change that does not fit, so the whole file is rewritten: time against
//   copying the same file with `cp`, and with `cp` followed by `sync` of the
//   copy (the rewrite flushes its new file before it replaces the old one).
//
//   tag_write_bench [ROUNDS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tags/id3v2_tag.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t file_size = 10 * 1000 * 1000;
constexpr std::size_t padding = 4096;

std::string syncsafe(std::uint32_t value) {
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

std::string big_endian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string text_frame(const std::string& id, const std::string& text) {
    const std::string body = '\0' + text;
    return id + big_endian(static_cast<std::uint32_t>(body.size())) + std::string(2, '\0') + body;
}

// A version 2.3 tag with a few text frames and a 20 000-byte cover.
std::string id3v2_tag(std::size_t tag_padding) {
    std::string picture(20000, '\0');
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 31 + 7);
    const std::string apic_body = std::string("\0image/jpeg\0\x03\0", 14) + picture;
    const std::string frames =
        text_frame("TIT2", "Title") + text_frame("TPE1", "Artist") + text_frame("TALB", "Album") + "APIC" +
        big_endian(static_cast<std::uint32_t>(apic_body.size())) + std::string(2, '\0') + apic_body;
    return std::string("ID3\x03\0\0", 6) + syncsafe(static_cast<std::uint32_t>(frames.size() + tag_padding)) +
           frames + std::string(tag_padding, '\0');
}

// MPEG-1 Layer III frames at 128 kbit/s up to `size` bytes.
std::string audio(std::size_t size) {
    std::string frame("\xFF\xFB\x90\x40", 4);
    frame.resize(417);
    for (std::size_t i = 4; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 13);
    std::string bytes;
    bytes.reserve(size + frame.size());
    while (bytes.size() < size) bytes += frame;
    bytes.resize(size);
    return bytes;
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Bytes this process has handed to write calls so far.
long long bytes_written() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "wchar:") return value;
    throw std::runtime_error("/proc/self/io has no wchar");
}

void run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + command[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " failed");
}

double milliseconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    // Beside the build, not in a memory-backed temporary folder: the flush must reach a disk.
    const std::filesystem::path folder = std::filesystem::current_path() / "tag_write_bench.tmp";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string sound = audio(file_size);

    // In place: the title changes, the tag keeps its size.
    const std::string padded = id3v2_tag(padding) + sound;
    const auto in_place_file = folder / "padded.mp3";
    write_file(in_place_file, padded);
    std::vector<double> in_place_times;
    long long in_place_bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        tags::TID3v2Tag tag;
        tag.ReadFromFile(in_place_file);
        tag.SetText(tags::FrameKind::Title, round % 2 == 0 ? u"Another title" : u"Title");
        const long long before = bytes_written();
        in_place_times.push_back(milliseconds([&] {
            if (tag.WriteToFile(in_place_file) != tags::TagResult::Success)
                throw std::runtime_error("write failed");
        }));
        in_place_bytes = bytes_written() - before;
        if (std::filesystem::file_size(in_place_file) != padded.size())
            throw std::runtime_error("the in-place write changed the file's size");
    }

    // Rewrite: a tag without padding grows, against cp of the same file.
    const std::string tight = id3v2_tag(0) + sound;
    const auto original = folder / "original.mp3";
    const auto work = folder / "work.mp3";
    const auto copy = folder / "copy.mp3";
    write_file(original, tight);
    std::vector<double> rewrite_times, cp_times, cp_sync_times;
    long long rewrite_bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        std::filesystem::copy_file(original, work, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(copy);
        run({"sync"});
        tags::TID3v2Tag tag;
        tag.ReadFromFile(work);
        tag.SetText(tags::FrameKind::Title, u"A title too long for a tag without padding");
        const long long before = bytes_written();
        rewrite_times.push_back(milliseconds([&] {
            if (tag.WriteToFile(work) != tags::TagResult::Success) throw std::runtime_error("rewrite failed");
        }));
        rewrite_bytes = bytes_written() - before;

        cp_times.push_back(milliseconds([&] { run({"cp", original.string(), copy.string()}); }));
        std::filesystem::remove(copy);
        run({"sync"});
        cp_sync_times.push_back(milliseconds([&] {
            run({"cp", original.string(), copy.string()});
            run({"sync", copy.string()});
        }));
    }
    std::filesystem::remove_all(folder);

    std::printf("file: %zu bytes, tag with padding: %zu bytes, %d rounds; times as median / fastest\n",
                padded.size(), padded.size() - sound.size(), rounds);
    std::printf("in place: %lld bytes written, %.3f / %.3f ms\n", in_place_bytes, median(in_place_times),
                fastest(in_place_times));
    std::printf("rewrite:  %lld bytes written, %.1f / %.1f ms\n", rewrite_bytes, median(rewrite_times),
                fastest(rewrite_times));
    std::printf("cp:       %.1f / %.1f ms   (rewrite / cp = %.2f / %.2f)\n", median(cp_times),
                fastest(cp_times), median(rewrite_times) / median(cp_times),
                fastest(rewrite_times) / fastest(cp_times));
    std::printf("cp+sync:  %.1f / %.1f ms   (rewrite / cp+sync = %.2f / %.2f)\n", median(cp_sync_times),
                fastest(cp_sync_times), median(rewrite_times) / median(cp_sync_times),
                fastest(rewrite_times) / fastest(cp_sync_times));
    return 0;
}
