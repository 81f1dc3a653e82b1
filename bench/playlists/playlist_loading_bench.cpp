// Loading a large M3U: 100 000 entries naming zero-byte files that exist, in
// 100 folders, as an extended playlist with one information line per entry.
// Measured: reading alone, and reading plus the totals pass that follows every
// load. Entries are absolute (as the program writes them) or relative with a
// folder part (as other programs write them, each resolved on its own).
// Besides, one line of 10 million folders ("a/a/a/…", 20 MB): it names no file,
// and its cost should be that of reading 20 MB, not of its components.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/text_file.h"
#include "playlists/m3u_reader.h"
#include "tracklist/totals.h"
#include "tracklist/track_list.h"

namespace {

constexpr int entry_count = 100000;
constexpr int folder_count = 100;
constexpr int long_line_folders = 10000000;

class Library {
public:
    Library() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trackferry-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
        std::string absolute = "#EXTM3U\r\n";
        std::string relative = "#EXTM3U\r\n";
        for (int folder = 0; folder < folder_count; ++folder)
            std::filesystem::create_directory(root_ / ("Album " + std::to_string(folder)));
        for (int n = 0; n < entry_count; ++n) {
            const std::string name =
                "Album " + std::to_string(n % folder_count) + "/" + std::to_string(n) + " - Title.mp3";
            if (std::FILE* f = std::fopen((root_ / name).c_str(), "wb")) std::fclose(f);
            const std::string info = "#EXTINF:215,Artist - Title " + std::to_string(n) + "\r\n";
            absolute += info + (root_ / name).string() + "\r\n";
            relative += info + name + "\r\n";
        }
        platform::write_whole_file(absolute_playlist(), absolute);
        platform::write_whole_file(relative_playlist(), relative);
        std::string long_line;
        long_line.reserve(2 * long_line_folders + 5);
        for (int n = 0; n < long_line_folders; ++n) long_line += "a/";
        platform::write_whole_file(long_line_playlist(), long_line + "a.mp3");
    }
    ~Library() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path absolute_playlist() const { return root_ / "absolute.m3u"; }
    std::filesystem::path relative_playlist() const { return root_ / "relative.m3u"; }
    std::filesystem::path long_line_playlist() const { return root_ / "long_line.m3u"; }

private:
    std::filesystem::path root_;
};

const Library& library() {
    static const Library instance;
    return instance;
}

struct QuietReporter : seams::ErrorReporter {
    void report(std::string_view) override {}
};

std::filesystem::path playlist_for(const benchmark::State& state) {
    return state.range(0) == 0 ? library().absolute_playlist() : library().relative_playlist();
}

void read_only(benchmark::State& state) {
    const auto playlist = playlist_for(state);
    for (auto _ : state) {
        auto result = playlists::read_m3u_playlist({playlist, playlist.parent_path(), {}});
        if (result.entries.size() != entry_count) state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * entry_count);
}

void read_and_totals(benchmark::State& state) {
    const auto playlist = playlist_for(state);
    for (auto _ : state) {
        tracklist::TrackList list;
        list.append(playlists::read_m3u_playlist({playlist, playlist.parent_path(), {}}).entries);
        QuietReporter errors;
        const auto totals = tracklist::compute_totals(list.entries(), errors);
        if (list.size() != entry_count) state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(totals);
    }
    state.SetItemsProcessed(state.iterations() * entry_count);
}

void read_long_line(benchmark::State& state) {
    const auto playlist = library().long_line_playlist();
    for (auto _ : state) {
        auto result = playlists::read_m3u_playlist({playlist, playlist.parent_path(), {}});
        if (!result.entries.empty()) state.SkipWithError("a line of no file gave an entry");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{2 * long_line_folders});
}

BENCHMARK(read_only)->ArgName("relative")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(read_and_totals)->ArgName("relative")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(read_long_line)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
