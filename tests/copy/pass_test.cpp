// Preparing a pass, as both front ends do: a re-lay an ended pass left is
// finished before the plan, songs are measured only when the copies are
// matched in loudness and only those whose copies the pass makes or weighs, a
// stop while they are measured leaves the target as it was, the mirror's
// removals and the room they free are known before anything is written, and
// files that are no songs are copied as they are, unmeasured, and named in a
// playlist only for a device that plays anything.
#include "copy/pass.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "copy/copy_executor.h"
#include "copy/relay_places.h"
#include "devices/device_profile_file.h"
#include "devices/profile_rules.h"
#include "ffmpeg_songs.h"
#include "file_tree.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Counts what preparing shows, and stops the pass at a given song measured.
class MeasureDisplay : public copy::SilentCopyDisplay {
public:
    // Each counter call adds "n:total", so a case compares the exact sequence shown; for three
    // songs measured by track the expected list is "1:3", "2:3", "3:3" and then "3:3" once more.
    std::vector<std::string> measured;
    // prepare() hands this source's token to the pass, so a stop requested here reaches the
    // measuring stage of that same preparation.
    std::stop_source stop;
    std::size_t stop_at = 0;  // the song whose MEASURE counter stops the pass; 0: none

    // The stop is requested from inside the counter, so it lands while measuring is still under
    // way rather than after it.
    void show_measure_counter(std::size_t n, std::size_t total) override {
        measured.push_back(std::to_string(n) + ":" + std::to_string(total));
        if (n == stop_at) stop.request_stop();
    }
};

class PassTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the whole test, so no test here runs without ffmpeg to make
        // and measure the songs.
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        fs::create_directories(dir_ / "stick");
        for (const char* name : {"a.flac", "b.flac", "c.flac"})
            songs_.push_back(testing_support::make_ffmpeg_song(dir_, {name, "flac", 1}).string());
    }

    // A plain copy-all onto the stick, differing from default rules only in the loudness mode, so
    // each case varies just what decides measuring.
    copy::PassRequest request(std::vector<std::string> songs, devices::LoudnessMode loudness) const {
        copy::PassRequest request{.kind = copy::PassKind::CopyAll, .list = {std::move(songs), {}}, .target = stick()};
        request.rules.loudness.mode = loudness;
        return request;
    }
    // A fresh context per call, carrying the display's stop token, so a test can break preparation
    // at a chosen song.
    copy::Preparation prepare(const copy::PassRequest& request) {
        // Measured loudness is kept in this test's own cache.
        copy::PassContext context{display_, display_.stop.get_token(), audio::cache_folders_in(dir_ / "cache")};
        return copy::prepare_pass(request, context);
    }
    std::string stick() const { return (dir_ / "stick").string(); }

    TempDir dir_;
    std::vector<std::string> songs_;
    MeasureDisplay display_;
};

TEST_F(PassTest, SongsAreMeasuredOnlyWhenTheirCopiesAreMatchedAndOnlyTheCopiesThePassWeighs) {
    struct Case {
        const char* what;
        std::vector<std::string> list;
        devices::LoudnessMode loudness;
        std::vector<std::string> measured;
    };
    // Never created, so this path stands for a listed file that does not exist.
    const std::string gone = (dir_ / "gone.flac").string();
    // Off measures nothing; Track measures all three once; Album with one song listed twice and a
    // missing file counts a total of 1, so neither the repeat nor the missing file is measured.
    const Case cases[] = {
        {"loudness off", songs_, devices::LoudnessMode::Off, {}},
        {"every song once", songs_, devices::LoudnessMode::Track, {"1:3", "2:3", "3:3", "3:3"}},
        // A missing file is no song.
        {"a song listed twice, one that is missing",
         {songs_[0], songs_[0], gone},
         devices::LoudnessMode::Album,
         {"1:1", "1:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no loudness stored by the case before, so its expected counters do
        // not depend on the order of the cases.
        fs::remove_all(dir_ / "cache");
        display_.measured.clear();
        const copy::Preparation prepared = prepare(request(c.list, c.loudness));
        // prepare_pass yields a variant; a PreparedPass means the pass is ready to run rather than
        // stopped.
        ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
        EXPECT_EQ(display_.measured, c.measured);
    }
}

TEST_F(PassTest, AStopWhileSongsAreMeasuredLeavesTheTargetAsItWas) {
    // Stops when the second song's counter is shown, after the first song is measured and before
    // all of them are.
    display_.stop_at = 2;
    // The stop gives PassStopped, and the stick, empty from SetUp, is still empty: nothing was
    // written before or because of the stop.
    EXPECT_TRUE(std::holds_alternative<copy::PassStopped>(prepare(request(songs_, devices::LoudnessMode::Track))));
    EXPECT_TRUE(fs::is_empty(stick()));
}

TEST_F(PassTest, AReLayAnEndedPassLeftIsFinishedBeforeThePlan) {
    // The root's entries wait in the work folder, as a kill half way through its re-lay leaves them.
    fs::create_directories(copy::holding_folder_of(stick()));
    fs::copy_file(songs_[0], copy::holding_folder_of(stick()) / "a.flac");
    // Gives the waiting copy its source's modification time as well as its bytes, which the
    // AlreadyThere outcome below relies on.
    fs::last_write_time(copy::holding_folder_of(stick()) / "a.flac", fs::last_write_time(songs_[0]));
    const auto prepared = prepare(request({songs_[0]}, devices::LoudnessMode::Off));
    ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
    // AlreadyThere shows the waiting entry was put back at the root before the plan looked at the
    // target.
    EXPECT_EQ(std::get<copy::PreparedPass>(prepared).plan.entries[0].action, copy::PlannedAction::AlreadyThere);
    EXPECT_TRUE(fs::exists(fs::path(stick()) / "a.flac"));
}

TEST_F(PassTest, TheMirrorsRemovalsAndTheRoomTheyFreeAreKnownBeforeAnythingIsWritten) {
    copy::SilentCopyDisplay silent;
    // A plain copy of all three songs, made outside any pass, so the mirror below has copies to
    // remove.
    copy::carry_out(copy::plan_copy_all({songs_, {}}, stick(), {}), silent);
    const auto before = testing_support::files_below(stick());
    // Keeping only c.flac leaves a.flac and b.flac to remove, so two song removals are expected,
    // freeing the sum of their source sizes.
    copy::PassRequest mirror = request({songs_[2]}, devices::LoudnessMode::Off);
    mirror.mirror = true;
    const auto prepared = prepare(mirror);
    ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
    const copy::PreparedPass& pass = std::get<copy::PreparedPass>(prepared);
    EXPECT_EQ(pass.plan.removals.songs(), 2u);
    EXPECT_EQ(pass.space.freed, static_cast<std::int64_t>(fs::file_size(songs_[0]) + fs::file_size(songs_[1])));
    // The tree is unchanged, so preparing only counted the removals and wrote nothing.
    EXPECT_EQ(testing_support::files_below(stick()), before);
}

// The lines of the playlist at `path`, without its header.
std::vector<std::string> playlist_lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream text(testing_support::read_file(path));
    for (std::string line; std::getline(text, line);) {
        // Drops a CR from CRLF line ends; every line starting with '#' is skipped, not just the
        // first.
        if (line.ends_with('\r')) line.pop_back();
        if (!line.starts_with('#')) lines.push_back(line);
    }
    return lines;
}

TEST_F(PassTest, FilesThatAreNoSongsAreCopiedAsTheyAreAndLeftOutOfADevicesPlaylist) {
    // The real mp3 is a song; the others are a jpg, a text and an .mp3 holding no MPEG frame, so
    // the name alone does not make a file a song.
    const std::string mp3 = testing_support::make_ffmpeg_song(dir_, {"tone.mp3", "libmp3lame", 1}).string();
    const std::vector<std::pair<std::string, std::string>> others = {
        {dir_.write("folder.jpg", "\xFF\xD8\xFF\xE0 a cover").string(), "folder.jpg"},
        {dir_.write("notes.txt", "bought in 2004\n").string(), "notes.txt"},
        {dir_.write("not a song.mp3", "no MPEG frame in here").string(), "not a song.mp3"},
    };
    const std::vector<std::string> list = {songs_[0], others[0].first, mp3, others[1].first, others[2].first};
    const devices::ProfileList profiles{devices::built_in_profiles(), {}};
    // Car stereo measures and lists only the two songs, a.flac as its converted a.mp3; Computer or
    // phone measures nothing and lists all five in list order; PlaylistOnly lists the songs'
    // source paths.
    const struct {
        const char* profile;
        copy::PassKind kind;
        std::vector<std::string> measured;
        std::vector<std::string> lines;
    } cases[] = {
        {"Car stereo", copy::PassKind::WithPlaylist, {"1:2", "2:2", "2:2"}, {"a.mp3", "tone.mp3"}},
        {"Computer or phone",
         copy::PassKind::WithPlaylist,
         {},
         {"a.flac", "folder.jpg", "tone.mp3", "notes.txt", "not a song.mp3"}},
        {"Car stereo", copy::PassKind::PlaylistOnly, {}, {songs_[0], mp3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) +
                     (c.kind == copy::PassKind::PlaylistOnly ? ", playlist only" : ""));
        // A fresh stick each case, so copies from one case cannot count as already there in the
        // next.
        fs::remove_all(stick());
        fs::create_directories(stick());
        display_.measured.clear();
        copy::PassRequest request{.kind = c.kind,
                                  .list = {list, {}},
                                  .target = stick(),
                                  .playlist = copy::PlaylistChoice{(dir_ / "stick" / "list.m3u").string()}};
        request.rules = devices::target_rules(*devices::find_profile(profiles, c.profile), stick(), false);
        // A default stop token, which can never be stopped, so these passes always run to the end.
        copy::PassContext context{display_, {}, audio::cache_folders_in(dir_ / "cache")};
        auto prepared = copy::prepare_pass(request, context);
        ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
        EXPECT_EQ(display_.measured, c.measured);
        const auto report = copy::run_pass(std::get<copy::PreparedPass>(std::move(prepared)), {}, context);
        ASSERT_TRUE(report.has_value());

        EXPECT_EQ(playlist_lines(dir_ / "stick" / "list.m3u"), c.lines);
        // Files kept out of a device's playlist for not being songs are expected not to show up as
        // left out.
        EXPECT_TRUE(report->left_out_of_playlist.empty())
            << testing::PrintToString(report->left_out_of_playlist);
        // A playlist-only pass copies nothing, so the copy and outcome checks below apply only to
        // the other cases.
        if (c.kind == copy::PassKind::PlaylistOnly) continue;
        // Every non-song must arrive byte for byte, including the fake .mp3 on the Car stereo.
        for (const auto& [source, copied] : others)
            EXPECT_EQ(testing_support::read_file(fs::path(stick()) / copied),
                      testing_support::read_file(source))
                << copied;
        // Only a.flac on a Car stereo copy is converted; tone.mp3 and every non-song are copied
        // unconverted.
        for (const copy::EntryReport& entry : report->entries) {
            EXPECT_EQ(entry.outcome, copy::EntryOutcome::Copied) << entry.source;
            EXPECT_EQ(entry.converted, entry.source == songs_[0] && c.kind == copy::PassKind::WithPlaylist &&
                                           std::string(c.profile) == "Car stereo")
                << entry.source;
        }
    }
}

}  // namespace
