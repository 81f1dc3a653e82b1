// Preparing a pass, as both front ends do: a re-lay an ended pass left is
// finished before the plan, songs are measured only when the copies are
// matched in loudness and only those whose copies the pass makes or weighs, a
// stop while they are measured leaves the target as it was, and the mirror's
// removals and the room they free are known before anything is written.
#include "copy/pass.h"

#include <gtest/gtest.h>

#include <functional>

#include "copy/copy_executor.h"
#include "copy/relay_places.h"
#include "ffmpeg_songs.h"
#include "file_tree.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Counts what preparing shows, and stops the pass at a given song measured.
class MeasureDisplay : public copy::SilentCopyDisplay {
public:
    std::vector<std::string> measured;
    std::stop_source stop;
    std::size_t stop_at = 0;  // the song whose MEASURE counter stops the pass; 0: none

    void show_measure_counter(std::size_t n, std::size_t total) override {
        measured.push_back(std::to_string(n) + ":" + std::to_string(total));
        if (n == stop_at) stop.request_stop();
    }
};

class PassTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        fs::create_directories(dir_ / "stick");
        for (const char* name : {"a.flac", "b.flac", "c.flac"})
            songs_.push_back(testing_support::make_ffmpeg_song(dir_, {name, "flac", 1}).string());
    }

    copy::PassRequest request(std::vector<std::string> songs, devices::LoudnessMode loudness) const {
        copy::PassRequest request{.kind = copy::PassKind::CopyAll, .list = {std::move(songs), {}}, .target = stick()};
        request.rules.loudness.mode = loudness;
        return request;
    }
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
    const std::string gone = (dir_ / "gone.flac").string();
    const Case cases[] = {
        {"loudness off", songs_, devices::LoudnessMode::Off, {}},
        {"every song once", songs_, devices::LoudnessMode::Track, {"1:3", "2:3", "3:3", "3:3"}},
        {"a song listed twice, one that is missing", {songs_[0], songs_[0], gone}, devices::LoudnessMode::Album,
         {"1:2", "2:2", "2:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "cache");
        display_.measured.clear();
        const copy::Preparation prepared = prepare(request(c.list, c.loudness));
        ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
        EXPECT_EQ(display_.measured, c.measured);
    }
}

TEST_F(PassTest, AStopWhileSongsAreMeasuredLeavesTheTargetAsItWas) {
    display_.stop_at = 2;
    EXPECT_TRUE(std::holds_alternative<copy::PassStopped>(prepare(request(songs_, devices::LoudnessMode::Track))));
    EXPECT_TRUE(fs::is_empty(stick()));
}

TEST_F(PassTest, AReLayAnEndedPassLeftIsFinishedBeforeThePlan) {
    // The root's entries wait in the work folder, as a kill half way through its re-lay leaves them.
    fs::create_directories(copy::holding_folder_of(stick()));
    fs::copy_file(songs_[0], copy::holding_folder_of(stick()) / "a.flac");
    fs::last_write_time(copy::holding_folder_of(stick()) / "a.flac", fs::last_write_time(songs_[0]));
    const auto prepared = prepare(request({songs_[0]}, devices::LoudnessMode::Off));
    ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
    EXPECT_EQ(std::get<copy::PreparedPass>(prepared).plan.entries[0].action, copy::PlannedAction::AlreadyThere);
    EXPECT_TRUE(fs::exists(fs::path(stick()) / "a.flac"));
}

TEST_F(PassTest, TheMirrorsRemovalsAndTheRoomTheyFreeAreKnownBeforeAnythingIsWritten) {
    copy::SilentCopyDisplay silent;
    copy::carry_out(copy::plan_copy_all({songs_, {}}, stick(), {}), silent);
    const auto before = testing_support::files_below(stick());
    copy::PassRequest mirror = request({songs_[2]}, devices::LoudnessMode::Off);
    mirror.mirror = true;
    const auto prepared = prepare(mirror);
    ASSERT_TRUE(std::holds_alternative<copy::PreparedPass>(prepared));
    const copy::PreparedPass& pass = std::get<copy::PreparedPass>(prepared);
    EXPECT_EQ(pass.plan.removals.songs(), 2u);
    EXPECT_EQ(pass.space.freed, static_cast<std::int64_t>(fs::file_size(songs_[0]) + fs::file_size(songs_[1])));
    EXPECT_EQ(testing_support::files_below(stick()), before);
}

}  // namespace
