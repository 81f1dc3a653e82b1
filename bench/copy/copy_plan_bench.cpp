// Planning a copy of 100 000 entries (1 000 album folders of 100 tracks):
// the plan is worked out before the first copy starts, so it must take a
// small fraction of the copy itself. The target does not exist, so the plan
// finds nothing there and asks the disk once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "copy/copy_passes.h"

namespace {

constexpr int entry_count = 100000;
constexpr int album_count = 1000;

struct Library {
    copy::ListSnapshot list;
    std::vector<std::string> albums;

    Library() {
        for (int n = 0; n < entry_count; ++n) {
            const std::string album = "Album " + std::to_string(n % album_count);
            list.entries.push_back("/home/user/Music/Artist " + std::to_string(n % 97) + "/" + album + "/" +
                                   std::to_string(n) + " - Title.mp3");
            albums.push_back(album);
        }
    }
};

const Library& library() {
    static const Library instance;
    return instance;
}

void copy_all(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(copy::plan_copy_all(library().list, "/media/stick", {}));
    state.SetItemsProcessed(state.iterations() * entry_count);
}

void with_playlist(benchmark::State& state) {
    const copy::PlaylistChoice playlist{"/media/stick/mix.m3u", playlists::WrittenFormat::M3u};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            copy::plan_playlist_pass(library().list, "/media/stick", playlist, false, nullptr, {}));
    state.SetItemsProcessed(state.iterations() * entry_count);
}

void by_album(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(copy::plan_tag_copy(library().list, "/media/stick", library().albums, {}));
    state.SetItemsProcessed(state.iterations() * entry_count);
}

// The same onto a stick: every name mapped, every destination compared without case.
void by_album_on_a_stick(benchmark::State& state) {
    const devices::TargetRules stick{.device_names = true};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            copy::plan_tag_copy(library().list, "/media/stick", library().albums, stick));
    state.SetItemsProcessed(state.iterations() * entry_count);
}

void advanced_tree_numbered(benchmark::State& state) {
    const copy::AdvancedChoice choice{"/media/stick", "playlist.m3u", true,
                                      copy::AdvancedLayout::KeepStructure};
    for (auto _ : state) benchmark::DoNotOptimize(copy::plan_advanced_copy(library().list, choice, {}, {}));
    state.SetItemsProcessed(state.iterations() * entry_count);
}

BENCHMARK(copy_all)->Unit(benchmark::kMillisecond);
BENCHMARK(with_playlist)->Unit(benchmark::kMillisecond);
BENCHMARK(by_album)->Unit(benchmark::kMillisecond);
BENCHMARK(by_album_on_a_stick)->Unit(benchmark::kMillisecond);
BENCHMARK(advanced_tree_numbered)->Unit(benchmark::kMillisecond);

}  // namespace
