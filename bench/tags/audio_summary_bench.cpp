// Files per second of the audio file summary against TagLib's default read of
// tags and audio properties, on the same corpus in the same run.
//
//   audio_summary_bench [FILES [ROUNDS]]
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mp3_corpus.h"
#include "seams/error_reporter.h"
#include "tags/audio_file.h"

namespace {

// Every report is dropped, so files the summary cannot read produce no output while being timed.
struct QuietReporter : seams::ErrorReporter {
    void report(std::string_view) override {}
};

// Both readers fill the same two totals, so the passes do comparable work and main can print the
// playtime totals side by side as a cross-check.
struct Reading {
    long long duration_total = 0;
    std::size_t text_bytes = 0;  // keeps the reads from being optimised away
};

// A fresh TAudioFile is built for each file, so its setup is part of the measured cost. Bitrate is
// folded into text_bytes only so its value is used.
Reading read_with_summary(const std::vector<std::string>& files) {
    QuietReporter errors;
    Reading r;
    for (const std::string& file : files) {
        tags::TAudioFile audio(errors);
        audio.GetAudioInfo(file);
        r.duration_total += audio.Duration;
        r.text_bytes += audio.Title.size() + audio.Artist.size() + audio.Album.size() + audio.Year.size() +
                        audio.Genre.size() + audio.Comment.size() + static_cast<std::size_t>(audio.Bitrate);
    }
    return r;
}

Reading read_with_taglib(const std::vector<std::string>& files) {
    Reading r;
    for (const std::string& file : files) {
        TagLib::FileRef ref(file.c_str());
        // Files TagLib cannot open are skipped and add nothing to either total.
        if (ref.isNull()) continue;
        if (const TagLib::Tag* tag = ref.tag()) {
            // The year is counted as its decimal text, so 2004 adds 4 bytes.
            r.text_bytes += tag->title().size() + tag->artist().size() + tag->album().size() +
                            std::to_string(tag->year()).size() + tag->genre().size() + tag->comment().size();
        }
        if (const TagLib::AudioProperties* audio = ref.audioProperties()) {
            r.duration_total += audio->lengthInSeconds();
            r.text_bytes += static_cast<std::size_t>(audio->bitrate());
        }
    }
    return r;
}

// Seconds of one pass of `read` over all files.
template <typename Read>
double timed_pass(Read read, const std::vector<std::string>& files, Reading& result) {
    // steady_clock is used so that changes to the wall clock during a pass cannot distort its
    // time.
    const auto start = std::chrono::steady_clock::now();
    // The result is overwritten on each pass, so only the last pass's totals reach the printout.
    result = read(files);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With an even count this takes the upper of the two middle values: sorted {1, 2, 3, 4} gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The defaults are 300 files and 9 timed rounds.
    const int file_count = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
    // The process id in the folder name keeps simultaneous runs from sharing or deleting each
    // other's corpus.
    const auto folder =
        std::filesystem::temp_directory_path() / ("trackferry-bench-" + std::to_string(::getpid()));
    try {
        const std::vector<std::string> files = bench::build_mp3_corpus(folder, file_count);
        std::uintmax_t bytes = 0;
        // The summed size feeds only the MB figure of the corpus line.
        for (const auto& file : files) bytes += std::filesystem::file_size(file);

        // One untimed pass each warms the page cache.
        Reading ours;
        Reading theirs;
        timed_pass(read_with_summary, files, ours);
        timed_pass(read_with_taglib, files, theirs);
        std::vector<double> our_times;
        std::vector<double> their_times;
        // The two readers alternate within each round, so a change in system load affects both
        // series alike.
        for (int round = 0; round < rounds; ++round) {
            our_times.push_back(timed_pass(read_with_summary, files, ours));
            their_times.push_back(timed_pass(read_with_taglib, files, theirs));
        }
        // The rate is files per median second: 300 files in 0.15 s gives 2000 files/s.
        const double our_rate = files.size() / median(our_times);
        const double their_rate = files.size() / median(their_times);
        std::printf("corpus: %zu MP3 files, %.1f MB, median of %d rounds\n", files.size(), bytes / 1048576.0,
                    rounds);
        std::printf("TAudioFile::GetAudioInfo: %10.0f files/s (playtime total %lld s)\n", our_rate,
                    ours.duration_total);
        std::printf("TagLib FileRef (default): %10.0f files/s (playtime total %lld s)\n", their_rate,
                    theirs.duration_total);
        // A ratio above 1 means the summary read more files per second than TagLib.
        std::printf("ratio (ours / TagLib):    %10.2f\n", our_rate / their_rate);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "audio_summary_bench: %s\n", failure.what());
        // The corpus is removed on failure too, before exit code 1.
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
