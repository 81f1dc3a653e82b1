// The conversion cache trusts an entry only while it is whole, changes an
// entry's time only when a copy is made from it, and removes only its own
// files, from a folder of its own.
#include "audio/conversion_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>

#include "audio/cache_entry.h"
#include "ffmpeg_songs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

// The same fixed conversion for every get, so repeated gets look up the same entry.
const devices::Conversion car{{true, 2, 0},
                              {tags::TagForm::Id3v23WithId3v1, {tags::PictureRule::Baseline, 500}}};

class ConversionCacheTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        // A 3-second FLAC made after the skip check, shared by every test in this fixture.
        song_ = testing_support::make_ffmpeg_song(dir_, {"song.flac", "flac", 3});
    }

    // Gets with a stop token that is never stopped; a failure is reported through EXPECT and
    // turned into nullopt, so callers skip the rest of their case.
    std::optional<audio::ConversionCache::Entry> get(const audio::ConversionCache& cache) const {
        const auto entry = cache.get(song_, car, 0, {});
        EXPECT_TRUE(entry) << entry.error();
        if (!entry) return std::nullopt;
        return *entry;
    }

    testing_support::TempDir dir_;
    fs::path song_;
};

// Zeros over the second half of the frames, before the ID3v1 tag: the size stays.
void overwrite_half(const fs::path& entry) {
    // For a size of 10000: seek to 5000 and write 4872 zeros, ending at 9872; the last 128 bytes
    // (an ID3v1 tag's length) and the file size stay.
    const std::uintmax_t size = fs::file_size(entry);
    std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size / 2));
    file << std::string(size / 2 - 128, '\0');
}

TEST_F(ConversionCacheTest, ADamagedEntryIsNotUsedAndIsConvertedAnew) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"emptied", [](const fs::path& entry) { fs::resize_file(entry, 0); }},
        {"cut short by a frame's bytes",
         [](const fs::path& entry) { fs::resize_file(entry, fs::file_size(entry) - 418); }},
        {"cut to half", [](const fs::path& entry) { fs::resize_file(entry, fs::file_size(entry) / 2); }},
        {"half its frames zeroed, its size kept", overwrite_half},
        {"its record gone", [](const fs::path& entry) { fs::remove(audio::record_of(entry)); }},
    };
    // Each case gets its own cache folder, named 1 to 5, so damage from one case never meets
    // another.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const audio::ConversionCache cache(dir_ / std::to_string(++n));
        const auto made = get(cache);
        if (!made) continue;
        // The bytes as first made, kept so the reconversion can be compared with them.
        const std::string whole = read_file(made->file);
        c.damage(made->file);
        // find must already reject the damaged entry, without converting anything.
        EXPECT_FALSE(cache.find(song_, car));
        const auto again = get(cache);
        if (!again) continue;
        EXPECT_FALSE(again->from_cache) << "converted anew";
        // The conversion is expected to give the same bytes each time, so equality shows the
        // damaged file was rewritten in full.
        EXPECT_TRUE(read_file(again->file) == whole) << "the damaged entry replaced";
        // A third get must take the rewritten entry from the cache rather than convert again.
        const auto used = get(cache);
        EXPECT_TRUE(used && used->from_cache) << "the new entry is used as it is";
    }
}

// A look, as a dry run makes, leaves the entry's time, by which the trim
// goes; the copy made from it marks it used.
TEST_F(ConversionCacheTest, FindLeavesAnEntryAsItWasAndGetMarksItUsed) {
    const audio::ConversionCache cache(dir_ / "cache");
    const auto made = get(cache);
    if (!made) return;
    // Backdates the entry, so any time get sets afterwards is plainly later.
    const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(made->file, hour_ago);
    EXPECT_EQ(cache.find(song_, car), made->file);
    // find must not touch the entry's time.
    EXPECT_EQ(fs::last_write_time(made->file), hour_ago);
    const auto used = get(cache);
    ASSERT_TRUE(used && used->from_cache);
    EXPECT_GT(fs::last_write_time(made->file), hour_ago);
}

TEST_F(ConversionCacheTest, ClearAndTrimRemoveOnlyTheCachesOwnFiles) {
    const fs::path mine = dir_.write("music/mine.mp3", "a person's own song");
    // clear must return no error; trim is done by a second cache on the same folder, built with 0
    // as its second argument.
    const std::map<std::string, std::function<void(const audio::ConversionCache&)>> removals = {
        {"clear", [](const audio::ConversionCache& cache) { EXPECT_FALSE(cache.clear()); }},
        {"trim",
         [](const audio::ConversionCache& cache) { audio::ConversionCache(cache.folder(), 0).trim(); }},
    };
    for (const auto& [what, remove] : removals) {
        SCOPED_TRACE(what);
        // Each removal gets its own tree, so clear's results never mix with trim's.
        const fs::path folder = dir_ / what / "zumarotrackferry/converted";
        const audio::ConversionCache cache(folder);
        // A link under the entry's name: the conversion takes its place, never the place it leads to.
        fs::create_directories(folder);
        // A link at the very name the entry will take, leading to a file outside the cache.
        fs::create_symlink(mine, *cache.entry_of(song_, car));
        const auto made = get(cache);
        if (!made) continue;
        EXPECT_FALSE(fs::is_symlink(made->file));
        // Files that look almost like entries (a plain name, upper-case hex, an extra extension)
        // must all survive removal.
        const std::vector<fs::path> others = {
            dir_.write(what + "/zumarotrackferry/converted/mine.mp3", "a person's song put in the cache"),
            dir_.write(what + "/zumarotrackferry/converted/0123456789ABCDEF.mp3", "upper-case digits"),
            dir_.write(what + "/zumarotrackferry/converted/0123456789abcdef.mp3.bak", "another extension")};
        // Links with entry-like names must survive as links; neither they nor what they lead to
        // may be removed.
        fs::create_symlink(mine, folder / "fedcba9876543210.mp3");
        fs::create_directory_symlink(mine.parent_path(), folder / "fedcba9876543210.made");
        remove(cache);
        // The cache's own entry and its record are gone.
        EXPECT_FALSE(fs::exists(made->file));
        EXPECT_FALSE(fs::exists(audio::record_of(made->file)));
        for (const fs::path& other : others) EXPECT_TRUE(fs::exists(other)) << other;
        EXPECT_TRUE(fs::is_symlink(folder / "fedcba9876543210.mp3"));
        EXPECT_TRUE(fs::is_symlink(folder / "fedcba9876543210.made"));
        // The linked-to song is unchanged, both by the conversion and by the removal.
        EXPECT_EQ(read_file(mine), "a person's own song");
    }
}

// The cache's folder, or the one holding it, a link: nothing is followed or removed.
TEST_F(ConversionCacheTest, ALinkedFolderIsLeftAlone) {
    const fs::path real = dir_ / "elsewhere/converted";
    const fs::path entry = dir_.write("elsewhere/converted/0123456789abcdef.mp3", "looks like an entry");
    const fs::path record = dir_.write("elsewhere/converted/0123456789abcdef.made", "19 0\n");
    fs::create_directories(dir_ / "a/zumarotrackferry");
    // Case a: the converted folder itself is a link.
    fs::create_directory_symlink(real, dir_ / "a/zumarotrackferry/converted");
    fs::create_directories(dir_ / "b");
    // Case b: the folder holding it is a link.
    fs::create_directory_symlink(real.parent_path(), dir_ / "b/zumarotrackferry");
    for (const char* linked : {"a", "b"}) {
        SCOPED_TRACE(linked);
        const fs::path folder = dir_ / linked / "zumarotrackferry/converted";
        // clear reports the link as this error instead of following it.
        EXPECT_EQ(audio::ConversionCache(folder).clear(), std::errc::too_many_symbolic_link_levels);
        // trim returns nothing to check, so its effect is judged by the files that follow.
        audio::ConversionCache(folder, 0).trim();
        EXPECT_EQ(read_file(entry), "looks like an entry");
        EXPECT_EQ(read_file(record), "19 0\n");
    }
}

}  // namespace
