// Files per second of the audio file summary, read on every core and on one
// thread, side by side in the same run on the same corpus.
//
//   audio_summary_bench [FILES [ROUNDS [FOLDER]]] [--cold]
//
// Without FOLDER the corpus is built in the temporary folder and removed at the
// end; with it, the corpus is built there once and kept, so later runs (and
// `strace -c -f build/bin/trackferry info FOLDER/*.mp3`) read the same files.
// --cold drops the page cache before every timed pass (root only).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "formats/parallel_summaries.h"
#include "mp3_corpus.h"
#include "seams/error_reporter.h"

namespace {

struct QuietReporter : seams::ErrorReporter {
    void report(std::string_view) override {}
};

struct Reading {
    long long duration_total = 0;
    std::size_t text_bytes = 0;  // keeps the reads from being optimised away
};

Reading read_all(const std::vector<std::string>& files, platform::ReaderCount readers) {
    QuietReporter errors;
    Reading r;
    formats::read_summaries(
        files, errors,
        [&](std::size_t, const formats::TAudioFile& audio) {
            r.duration_total += audio.Duration;
            r.text_bytes += audio.Title.size() + audio.Artist.size() + audio.Album.size() +
                            audio.Year.size() + audio.Genre.size() + audio.Comment.size() +
                            static_cast<std::size_t>(audio.Bitrate);
            return true;
        },
        readers);
    return r;
}

void drop_page_cache() {
    ::sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    control << "3\n";
    control.close();
    if (!control)
        throw std::runtime_error("cannot drop the page cache (root only): /proc/sys/vm/drop_caches");
}

// Seconds of one pass over all files.
double timed_pass(const std::vector<std::string>& files, platform::ReaderCount readers, bool cold,
                  Reading& result) {
    if (cold) drop_page_cache();
    const auto start = std::chrono::steady_clock::now();
    result = read_all(files, readers);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The corpus in `folder`: built unless an earlier run left it there.
std::vector<std::string> corpus(const std::filesystem::path& folder, int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i)
        files.push_back((folder / ("track" + std::to_string(i) + ".mp3")).string());
    const bool built =
        std::all_of(files.begin(), files.end(), [](const auto& f) { return std::filesystem::exists(f); });
    return built ? files : bench::build_mp3_corpus(folder, count);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto cold_option = std::find(args.begin(), args.end(), "--cold");
    const bool cold = cold_option != args.end();
    if (cold) args.erase(cold_option);
    const int file_count = args.size() > 0 ? std::atoi(args[0].c_str()) : 300;
    const int rounds = args.size() > 1 ? std::atoi(args[1].c_str()) : 9;
    const bool keep = args.size() > 2;
    const std::filesystem::path folder =
        keep ? std::filesystem::path(args[2])
             : std::filesystem::temp_directory_path() / ("trackferry-bench-" + std::to_string(::getpid()));
    try {
        const std::vector<std::string> files = corpus(folder, file_count);
        std::uintmax_t bytes = 0;
        for (const auto& file : files) bytes += std::filesystem::file_size(file);

        // One untimed pass warms the page cache (a cold run drops it again).
        Reading parallel;
        Reading single;
        timed_pass(files, platform::all_cores, false, parallel);
        std::vector<double> parallel_times;
        std::vector<double> single_times;
        for (int round = 0; round < rounds; ++round) {
            parallel_times.push_back(timed_pass(files, platform::all_cores, cold, parallel));
            single_times.push_back(timed_pass(files, 1, cold, single));
        }
        if (parallel.duration_total != single.duration_total || parallel.text_bytes != single.text_bytes)
            throw std::runtime_error("the two reads differ");
        const double parallel_rate = files.size() / median(parallel_times);
        const double single_rate = files.size() / median(single_times);
        std::printf("corpus: %zu MP3 files, %.1f MB, median of %d rounds, %s page cache\n", files.size(),
                    bytes / 1048576.0, rounds, cold ? "cold" : "warm");
        std::printf("all cores (%u readers): %10.0f files/s (playtime total %lld s)\n",
                    std::max(1u, std::thread::hardware_concurrency()), parallel_rate,
                    parallel.duration_total);
        std::printf("one thread:            %10.0f files/s (playtime total %lld s)\n", single_rate,
                    single.duration_total);
        std::printf("ratio (all / one):     %10.2f\n", parallel_rate / single_rate);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "audio_summary_bench: %s\n", failure.what());
        if (!keep) std::filesystem::remove_all(folder);
        return 1;
    }
    if (!keep) std::filesystem::remove_all(folder);
    return 0;
}
