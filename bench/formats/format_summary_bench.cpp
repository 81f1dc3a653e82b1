// Files per second of the summaries of FLAC and M4A files, warm, on every
// core, against TagLib's FileRef with audio properties on the same files and
// as many threads; and the bytes the summaries read per file.
//
//   format_summary_bench [FILES [ROUNDS [FOLDER]]]
//
// The FLAC files carry a 500 KB cover in a PICTURE block before their audio;
// the M4A files a "moov" before their audio with the tags, a 100 KB cover and
// the sample table of a four-minute song. The audio itself is a hole in the
// file (no summary reads it). Without FOLDER the files are made in the
// temporary folder and removed at the end.
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/parallel_summaries.h"
#include "mp4_fixtures.h"
#include "seams/error_reporter.h"
#include "summary_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace mp4_fixtures;
using summary_fixtures::flac_block;
using summary_fixtures::flac_stream_info;
using summary_fixtures::vorbis_comment;

struct QuietReporter : seams::ErrorReporter {
    void report(std::string_view) override {}
};

// Bytes this process has read so far, as the kernel counts them.
long long bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// Picture bytes that differ from file to file, as covers do.
std::string picture(std::size_t size, std::size_t seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = static_cast<std::uint32_t>(seed * 2654435761u + 1);
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string flac_head(std::size_t n) {
    const std::string cover = picture(500'000, n);
    const std::string picture_block = summary_fixtures::be32(3) + summary_fixtures::be32(10) + "image/jpeg" +
                                      summary_fixtures::be32(0) + summary_fixtures::be32(1000) +
                                      summary_fixtures::be32(1000) + summary_fixtures::be32(24) +
                                      summary_fixtures::be32(0) + summary_fixtures::be32(cover.size()) + cover;
    return "fLaC" + flac_stream_info(44'100, 2, 240 * 44'100) +
           flac_block(4, vorbis_comment({"ARTIST=Artist " + std::to_string(n % 97), "TITLE=Song " + std::to_string(n),
                                         "ALBUM=Album " + std::to_string(n / 12), "DATE=2004", "GENRE=Rock"})) +
           flac_block(6, picture_block) + flac_block(1, std::string(8192, '\0'), true);
}

std::string m4a_head(std::size_t n, std::uint64_t audio_size) {
    constexpr std::uint32_t frames = 240 * 44'100 / 1024;  // four minutes of AAC frames
    std::string sizes;
    for (std::uint32_t i = 0; i < frames; ++i) sizes += be32(360 + i % 64);
    const std::string table = full_box("stsd", be32(1) + aac_entry(2, 44'100)) + full_box("stts", be32(0)) +
                              full_box("stsz", be32(0) + be32(frames) + sizes) +
                              full_box("stco", be32(1) + be32(0));
    const std::string trak =
        box("trak", full_box("tkhd", zeros(80)) +
                        box("mdia", mdhd(44'100, 240ull * 44'100) + hdlr("soun") +
                                        box("minf", full_box("smhd", zeros(4)) + box("stbl", table))));
    const std::string tags = tag_items(
        item("nam", data_box("Song " + std::to_string(n))) + item("ART", data_box("Artist " + std::to_string(n % 97))) +
        item("alb", data_box("Album " + std::to_string(n / 12))) + item("day", data_box("2004")) +
        box("covr", data_box(picture(100'000, n), 13)));
    const std::string ftyp = box("ftyp", std::string("M4A ") + be32(0) + "M4A mp42isom");
    return ftyp + box("moov", mvhd(1000, 240'000) + trak + tags) + be32(8 + audio_size) + "mdat";
}

// A file of `head` followed by a hole up to `size` bytes.
void write_file(const fs::path& path, const std::string& head, std::uint64_t size) {
    std::ofstream(path, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
    fs::resize_file(path, std::max<std::uint64_t>(size, head.size()));
}

struct Corpus {
    std::vector<std::string> flac;
    std::vector<std::string> m4a;
    std::uint64_t flac_metadata = 0;  // bytes before the audio, per file
    std::uint64_t m4a_metadata = 0;
};

Corpus make_corpus(const fs::path& folder, std::size_t files) {
    Corpus corpus;
    fs::create_directories(folder);
    for (std::size_t n = 0; n < files; ++n) {
        const std::string flac = flac_head(n);
        corpus.flac_metadata = flac.size();
        corpus.flac.push_back((folder / ("song " + std::to_string(n) + ".flac")).string());
        write_file(corpus.flac.back(), flac, flac.size() + 30'000'000);
        const std::uint64_t audio = 3'840'000;
        const std::string m4a = m4a_head(n, audio);
        corpus.m4a_metadata = m4a.size();
        corpus.m4a.push_back((folder / ("song " + std::to_string(n) + ".m4a")).string());
        write_file(corpus.m4a.back(), m4a, m4a.size() + audio);
    }
    return corpus;
}

std::size_t read_ours(const std::vector<std::string>& files) {
    QuietReporter errors;
    std::size_t valid = 0;
    formats::read_summaries(files, errors, [&](std::size_t, const formats::TAudioFile& audio) {
        valid += audio.Valid && audio.Duration == 240 ? 1 : 0;
        return true;
    });
    return valid;
}

std::size_t read_taglib(const std::vector<std::string>& files) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> valid{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (std::size_t i = t; i < files.size(); i += threads) {
                const TagLib::FileRef file(files[i].c_str(), true, TagLib::AudioProperties::Average);
                if (!file.isNull() && file.audioProperties() != nullptr &&
                    file.audioProperties()->lengthInSeconds() == 240 && !file.tag()->title().isEmpty())
                    ++valid;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return valid;
}

double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void compare(const char* kind, const std::vector<std::string>& files, std::uint64_t metadata, int rounds) {
    // Warm: every file's header in the page cache before anything is timed.
    if (read_ours(files) != files.size() || read_taglib(files) != files.size()) {
        std::fprintf(stderr, "%s: not every file was read as made\n", kind);
        std::exit(1);
    }
    for (int round = 1; round <= rounds; ++round) {
        const long long before = bytes_read_so_far();
        const double ours = seconds_of([&] { read_ours(files); });
        const long long read = bytes_read_so_far() - before;
        const double taglib = seconds_of([&] { read_taglib(files); });
        const double files_count = static_cast<double>(files.size());
        std::printf("%s round %d: ours %.0f files/s, TagLib %.0f files/s, ratio %.2f; read %.0f bytes a file "
                    "(metadata before the audio: %llu)\n",
                    kind, round, files_count / ours, files_count / taglib, taglib / ours,
                    static_cast<double>(read) / files_count, static_cast<unsigned long long>(metadata));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10'000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool keep = argc > 3;
    const fs::path folder = keep ? fs::path(argv[3]) : fs::temp_directory_path() / "trackferry-format-bench";
    const Corpus corpus = make_corpus(folder, files);
    std::printf("%zu FLAC and %zu M4A files in %s, %u cores\n", files, files, folder.c_str(),
                std::thread::hardware_concurrency());
    compare("FLAC", corpus.flac, corpus.flac_metadata, rounds);
    compare("M4A", corpus.m4a, corpus.m4a_metadata, rounds);
    if (!keep) fs::remove_all(folder);
}
