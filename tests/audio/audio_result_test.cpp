// Every piece of work on samples ends as what it made, as a failure in the
// words of the library (or the system) that failed, or stopped; a conversion
// that fails or stops leaves nothing in the cache.
#include "audio/audio_result.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "audio/conversion_cache.h"
#include "audio/measurement.h"
#include "audio/mp3_conversion.h"
#include "audio/song_length.h"
#include "ffmpeg_songs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Kind = audio::Failure::Kind;

// One fixed conversion, passed to both convert_to_mp3 and the cache's get, so every case asks for
// the same output and the same cache entry.
const devices::Conversion car{{true, 2, 0},
                              {tags::TagForm::Id3v23WithId3v1, {tags::PictureRule::Baseline, 500}}};

// How a piece of work ended, whatever it made.
struct Ending {
    // True when the result converted to true; each case in the failure test expects false.
    bool made = false;
    bool stopped = false;
    // Library is only a default, read when no failure was reported; when failure() returns a
    // pointer it is replaced by that failure's own kind.
    Kind kind = Kind::Library;
    std::string text;
};

// Flattens a Result of any value type into one Ending, so a single loop can check works that make
// different things; kind and text stay at their defaults unless failure() returns non-null.
template <typename T>
Ending ending_of(const audio::Result<T>& result) {
    Ending ending;
    ending.made = static_cast<bool>(result);
    ending.stopped = result.stopped();
    if (const audio::Failure* failure = result.failure()) {
        ending.kind = failure->kind;
        ending.text = failure->text;
    }
    return ending;
}

using Work = std::function<Ending(const fs::path& song, const fs::path& cache, std::stop_token stop)>;

// The name goes into SCOPED_TRACE, so a failed expectation tells which work of a case broke.
struct NamedWork {
    const char* name;
    Work work;
};

const NamedWork convert{"convert", [](const fs::path& song, const fs::path&, std::stop_token stop) {
                            return ending_of(audio::convert_to_mp3(song, car, 0, stop));
                        }};
// A fresh ConversionCache on the given folder for each call; it is the only work handed the cache
// path, so the checks that nothing reached the cache are aimed at it.
const NamedWork cache_get{"cache get", [](const fs::path& song, const fs::path& cache, std::stop_token stop) {
                              return ending_of(audio::ConversionCache(cache).get(song, car, 0, stop));
                          }};
const NamedWork measure{"measure", [](const fs::path& song, const fs::path&, std::stop_token stop) {
                            return ending_of(audio::measure(song, stop));
                        }};
const NamedWork length{"length", [](const fs::path& song, const fs::path&, std::stop_token stop) {
                           return ending_of(audio::decoded_seconds(song, stop));
                       }};
// Counts the MP3's length by decoding its samples.
const NamedWork mp3_length{
    "MP3 length", [](const fs::path& song, const fs::path&, std::stop_token stop) {
        return ending_of(audio::mp3_seconds(song, audio::Mp3Count::DecodedSamples, stop));
    }};

class AudioResultTest : public testing::Test {
protected:
    // Skips before any song is made, since every case needs FFmpeg to build its songs.
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
    }

    // The first `size` bytes of `song`, as a copy cut short leaves them.
    fs::path cut(const fs::path& song, std::size_t size) const {
        // substr keeps the whole file when size passes its end, so a size larger than the song
        // gives an uncut copy.
        return dir_.write("cut " + song.filename().string(),
                          testing_support::read_file(song).substr(0, size));
    }

    testing_support::TempDir dir_;
};

TEST_F(AudioResultTest, FailuresCarryTheWordsOfTheLibraryThatFailed) {
    const fs::path flac = testing_support::make_ffmpeg_song(dir_, {"song.flac", "flac", 1});
    const fs::path mp3 = testing_support::make_ffmpeg_song(dir_, {"song.mp3", "libmp3lame", 1});
    const fs::path pipe = dir_ / "pipe.flac";
    // A named pipe: opening it to read would block until a writer appears, so a work that returns
    // at all shows the file was refused by its type before being opened.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* what;
        fs::path song;
        std::vector<NamedWork> works;
        Kind kind;
        std::string text;
    } cases[] = {
        {"not audio, for FFmpeg",
         dir_.write("notes.flac", "fLaC and then nothing a decoder can use"),
         {convert, cache_get, measure, length},
         Kind::NotAudio,
         "Invalid data found when processing input"},
        {"not audio, for libmpg123",
         dir_.write("notes.mp3", std::string(70'000, 'x')),
         {measure, mp3_length},
         Kind::NotAudio,
         "mpg123: finding a frame: "},
        {"cut short in its header, for FFmpeg",
         cut(flac, 40),
         {convert, cache_get, measure, length},
         Kind::NotAudio,
         "cannot be opened: Input/output error"},
        {"cut short in its first frame, for libmpg123",
         cut(mp3, 100),
         {measure, mp3_length},
         Kind::NotAudio,
         "mpg123: no MPEG audio frame found"},
        {"a pipe, refused before it is waited on",
         pipe,
         {convert, cache_get, measure, length},
         Kind::File,
         "not a regular file (a pipe, socket or device)"},
        {"missing",
         dir_ / "gone.mp3",
         {convert, cache_get, measure, length, mp3_length},
         Kind::File,
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        for (const NamedWork& work : c.works) {
            SCOPED_TRACE(std::string(c.what) + ", " + work.name);
            // Every case and work shares one cache path; since none may create it, a work that
            // wrote there would also fail the check in each later pass.
            const fs::path cache = dir_ / "cache";
            // A default stop token can never be stopped, so each ending here must come from the
            // song itself.
            const Ending ending = work.work(c.song, cache, {});
            EXPECT_FALSE(ending.made);
            EXPECT_FALSE(ending.stopped);
            EXPECT_EQ(ending.kind, c.kind);
            // The library's words are matched as a substring, so wording the code adds around them
            // does not break the case.
            EXPECT_NE(ending.text.find(c.text), std::string::npos) << ending.text;
            EXPECT_FALSE(fs::exists(cache)) << "nothing written to the cache";
        }
    }
}

// A stop asked before the work starts, or while it runs (a long song, stopped
// after a moment): the work ends stopped, and nothing reaches the cache.
TEST_F(AudioResultTest, AStopBeforeOrDuringTheWorkEndsItStopped) {
    const fs::path flac = testing_support::make_ffmpeg_song(dir_, {"short.flac", "flac", 1});
    const fs::path mp3 = testing_support::make_ffmpeg_song(dir_, {"short.mp3", "libmp3lame", 1});
    const fs::path long_flac = testing_support::make_ffmpeg_song(dir_, {"long.flac", "flac", 600});
    const struct {
        const char* when;
        fs::path song;
        std::vector<NamedWork> works;
        std::chrono::milliseconds after;  // the stop is asked this long after the work starts; -1: before
    } cases[] = {
        {"before, FFmpeg", flac, {convert, cache_get, measure, length}, std::chrono::milliseconds(-1)},
        {"before, libmpg123", mp3, {measure, mp3_length}, std::chrono::milliseconds(-1)},
        {"during", long_flac, {convert, cache_get, measure, length}, std::chrono::milliseconds(20)},
    };
    for (const auto& c : cases) {
        for (const NamedWork& work : c.works) {
            SCOPED_TRACE(std::string(c.when) + ", " + work.name);
            const fs::path cache = dir_ / "cache";
            std::stop_source stop;
            // A negative delay means the stop is already asked when the work starts.
            if (c.after.count() < 0) stop.request_stop();
            // The jthread joins when the iteration ends, so a stopper never outlives its case;
            // with 20 ms against a 600-second song, the stop lands while the work is still
            // running.
            std::jthread stopper([&] {
                if (c.after.count() < 0) return;
                std::this_thread::sleep_for(c.after);
                stop.request_stop();
            });
            const Ending ending = work.work(c.song, cache, stop.get_token());
            // On failure, prints "made" if the work finished, or else its failure text.
            EXPECT_TRUE(ending.stopped) << (ending.made ? "made" : ending.text);
            EXPECT_FALSE(fs::exists(cache)) << "nothing written to the cache";
        }
    }
}

}  // namespace
