// Our own copies found at other places on a target kept in step with the
// list (a changed layout) are moved there, never over a file that is not
// ours and only while they are as a pass made them; where a move cannot be
// made the song is copied as any other. The record follows them, also after
// a pass killed between a move and the record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string_view>

#include "copy/pass.h"
#include "copy/target_record.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using copy::EntryOutcome;
using testing_support::read_file;

ino_t inode_of(const fs::path& path) {
    struct ::stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class MoveTest : public testing::Test {
protected:
    MoveTest() {
        fs::create_directory(stick_);
        for (const char* name : {"a", "b"})
            songs_.push_back(
                dir_.write(std::string("Music/") + name + ".flac", std::string("audio of ") + name).string());
    }

    // A pass with the mirror on: every song into the folder "Album" (a copy
    // by tag), or flat into the target.
    copy::PreparedPass prepare(bool album, const std::vector<std::string>& songs, bool overwrite = false) {
        copy::PassRequest request;
        request.kind = album ? copy::PassKind::ByTag : copy::PassKind::CopyAll;
        request.list = {songs, {}};
        request.target = stick_.string();
        request.tag_values.assign(songs.size(), "Album");
        request.rules.overwrite = overwrite;
        request.mirror = true;
        copy::PassContext context = this->context();
        return std::get<copy::PreparedPass>(copy::prepare_pass(request, context));
    }
    copy::CopyReport run(copy::PreparedPass prepared, bool remove = true) {
        copy::PassContext context = this->context();
        return *copy::run_pass(std::move(prepared), {.remove = remove}, context);
    }
    copy::PassContext context() { return {display_, {}, audio::cache_folders_in(dir_ / "cache")}; }

    std::vector<std::string> recorded_songs() const {
        std::vector<std::string> paths;
        for (const copy::MadeFile& file : copy::read_target_record(stick_.string()))
            if (file.kind == copy::MadeKind::Song) paths.push_back(file.path);
        return paths;
    }

    testing_support::TempDir dir_;
    fs::path stick_ = dir_ / "stick";
    std::vector<std::string> songs_;
    copy::SilentCopyDisplay display_;
};

TEST_F(MoveTest, ACopyMovesOnlyWhileItIsOursAndOnlyToAFreePlace) {
    using Step = std::function<void(const fs::path& stick)>;
    const Step nothing = [](const fs::path&) {};
    const Step persons_file = [](const fs::path& stick) { std::ofstream(stick / "a.flac") << "mine"; };
    const Step copy_is_edited = [](const fs::path& stick) {
        std::ofstream(stick / "Album/a.flac", std::ios::app) << " edited";
    };
    const Step copy_goes = [](const fs::path& stick) { fs::remove(stick / "Album/a.flac"); };
    const struct {
        const char* what;
        Step before_plan;
        Step before_run;
        bool overwrite;
        EntryOutcome outcome;
        const char* made;  // where the song's copy lies then, "": none made
        bool old_stays;    // the copy at its old place
    } cases[] = {
        {"moved", nothing, nothing, false, EntryOutcome::Moved, "a.flac", false},
        {"the person's file at its place: beside it", persons_file, nothing, true, EntryOutcome::Moved,
         "a (2).flac", false},
        {"the person's file at its place: kept, the copy too", persons_file, nothing, false,
         EntryOutcome::Differs, "", true},
        {"edited since it was copied", copy_is_edited, nothing, false, EntryOutcome::Copied, "a.flac", true},
        {"its place taken after the plan", nothing, persons_file, false, EntryOutcome::Differs, "", true},
        {"edited after the plan", nothing, copy_is_edited, false, EntryOutcome::Copied, "a.flac", true},
        {"gone after the plan", nothing, copy_goes, false, EntryOutcome::Copied, "a.flac", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(stick_);
        fs::create_directory(stick_);
        run(prepare(true, songs_));
        const ino_t copy_of_a = inode_of(stick_ / "Album/a.flac");
        const std::string old_bytes = read_file(stick_ / "Album/a.flac");
        c.before_plan(stick_);
        copy::PreparedPass flat = prepare(false, songs_, c.overwrite);
        c.before_run(stick_);
        const copy::CopyReport report = run(std::move(flat));

        ASSERT_EQ(report.entries.size(), 2u);
        EXPECT_EQ(report.entries[0].outcome, c.outcome) << report.entries[0].reason;
        EXPECT_EQ(report.entries[1].outcome, EntryOutcome::Moved) << "b";
        if (c.outcome == EntryOutcome::Moved) {
            EXPECT_EQ(report.entries[0].from, (stick_ / "Album/a.flac").string());
            EXPECT_EQ(inode_of(stick_ / c.made), copy_of_a);
        }
        if (*c.made) {
            EXPECT_EQ(read_file(stick_ / c.made), "audio of a");
        }
        if (std::string_view(c.made) != "a.flac") {
            EXPECT_EQ(read_file(stick_ / "a.flac"), "mine");
        }
        EXPECT_EQ(fs::exists(stick_ / "Album/a.flac"), c.old_stays);
        if (c.old_stays) {
            EXPECT_TRUE(read_file(stick_ / "Album/a.flac").starts_with(old_bytes));
        }
        // Only the emptied folder goes, never a song.
        EXPECT_EQ(report.removed,
                  c.old_stays ? std::vector<std::string>{} : std::vector<std::string>{"Album"});
        // The record names each song where it lies now, and the old copy while it stays there.
        std::vector<std::string> expected = {"b.flac"};
        if (c.old_stays) expected.push_back("Album/a.flac");
        if (*c.made) expected.push_back(c.made);
        std::vector<std::string> recorded = recorded_songs();
        std::sort(recorded.begin(), recorded.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(recorded, expected);
    }
}

TEST_F(MoveTest, APassKilledBetweenAMoveAndTheRecordIsSetRightByTheNext) {
    run(prepare(true, songs_));
    // The move was made, the record still names the old place.
    fs::rename(stick_ / "Album/a.flac", stick_ / "a.flac");
    const copy::CopyReport flat = run(prepare(false, songs_));
    EXPECT_EQ(flat.entries[0].outcome, EntryOutcome::Exists);
    EXPECT_EQ(flat.entries[1].outcome, EntryOutcome::Moved);
    EXPECT_FALSE(fs::exists(stick_ / "Album"));
    EXPECT_EQ(recorded_songs(), (std::vector<std::string>{"a.flac", "b.flac"}));

    // So the copy goes once its song leaves the list.
    const copy::CopyReport without_a = run(prepare(false, {songs_[1]}));
    EXPECT_EQ(without_a.removed, std::vector<std::string>{"a.flac"});
    EXPECT_FALSE(fs::exists(stick_ / "a.flac"));
}

}  // namespace
