// A target kept in step with the list both ways (trackferry copy --mirror):
// what earlier copies made and the list no longer holds goes, and nothing the
// person put there or changed is ever touched; on a folder and on a real
// exFAT stick.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "../formats/summary_fixtures.h"
#include "background_program.h"
#include "copy/target_record.h"
#include "exfat_stick.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

enum class Medium { Folder, Exfat };

class MirrorTest : public testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        if (GetParam() == Medium::Exfat) {
            stick_ = std::make_unique<testing_support::ExfatStick>(dir_);
            if (!stick_->why_not().empty()) GTEST_SKIP() << stick_->why_not();
            target_ = stick_->path();
        } else {
            target_ = dir_ / "stick";
            fs::create_directory(target_);
        }
        // Three albums of FLAC songs, each with its cover beside.
        const std::pair<const char*, std::vector<const char*>> albums[] = {
            {"Blue", {"01", "02", "03"}}, {"Red", {"04", "05", "06"}}, {"Green", {"07", "08"}}};
        for (const auto& [album, numbers] : albums) {
            for (const char* n : numbers) {
                const std::string audio(4000 + std::stoi(n) * 100, 'a');
                const std::string song = std::string("Music/") + album + "/" + n + ".flac";
                songs_[n] =
                    dir_.write(song, summary_fixtures::flac_file({std::string("ALBUM=") + album}, 10, audio))
                        .string();
            }
            dir_.write(std::string("Music/") + album + "/Folder.jpg", std::string("cover of ") + album);
        }
    }

    testing_support::ProgramRun copy(const std::vector<const char*>& numbers,
                                     std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"copy", "by-album", "--json", "--target", target_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        for (const char* n : numbers) args.push_back(songs_.at(n));
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path());
    }

    bool there(const std::string& relative) const {
        return fs::exists(fs::symlink_status(target_ / relative));
    }

    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::ExfatStick> stick_;
    fs::path target_;
    std::map<std::string, std::string> songs_;
};

TEST_P(MirrorTest, WhatLeftTheListGoesAndNothingElse) {
    const auto first = copy({"01", "02", "03", "04", "05", "06"});
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    ASSERT_TRUE(there("Blue/Folder.jpg"));
    // The person's own files, and a copy they edited.
    std::ofstream(target_ / "notes.txt") << "mine";
    std::ofstream(target_ / "Red/mine.flac") << "my own song";
    std::ofstream(target_ / "Red/05.flac", std::ios::app) << "edited";

    // Blue and 05 left the list, Green came.
    const std::vector<const char*> second = {"04", "06", "07", "08"};
    const auto dry = copy(second, {"--mirror", "--dry-run"});
    ASSERT_EQ(dry.exit_code, 0) << dry.err;
    std::uintmax_t blue = 0;
    for (const auto& file : fs::directory_iterator(target_ / "Blue")) blue += file.file_size();
    EXPECT_NE(
        dry.out.find(R"("removed":["Blue/01.flac","Blue/02.flac","Blue/03.flac","Blue/Folder.jpg","Blue"])"),
        std::string::npos)
        << dry.out;
    EXPECT_NE(dry.out.find(R"("kept_changed":["Red/05.flac"])"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("\"freed\":" + std::to_string(blue) + "}"), std::string::npos) << dry.out;

    const auto without = copy(second);
    ASSERT_EQ(without.exit_code, 0) << without.out << without.err;
    EXPECT_TRUE(there("Blue/01.flac")) << "only --mirror removes";
    EXPECT_TRUE(there("Green/07.flac"));

    const auto mirrored = copy(second, {"--mirror"});
    ASSERT_EQ(mirrored.exit_code, 0) << mirrored.out << mirrored.err;
    EXPECT_NE(mirrored.out.find(
                  R"("removed":["Blue/01.flac","Blue/02.flac","Blue/03.flac","Blue/Folder.jpg","Blue"])"),
              std::string::npos)
        << mirrored.out;
    EXPECT_NE(mirrored.out.find(R"("kept_changed":["Red/05.flac"])"), std::string::npos) << mirrored.out;
    EXPECT_FALSE(there("Blue"));
    for (const char* kept : {"notes.txt", "Red/mine.flac", "Red/04.flac", "Red/06.flac", "Red/Folder.jpg",
                             "Green/07.flac", "Green/08.flac", "Green/Folder.jpg", "playlist.m3u"})
        EXPECT_TRUE(there(kept)) << kept;
    EXPECT_NE(read_file(target_ / "Red/05.flac").find("edited"), std::string::npos);

    // The record now holds what is ours and still there, the edited copy too: it is told again.
    const auto again = copy(second, {"--mirror"});
    EXPECT_NE(again.out.find(R"("removed":[],"kept_changed":["Red/05.flac"])"), std::string::npos)
        << again.out;
}

INSTANTIATE_TEST_SUITE_P(Media, MirrorTest, testing::Values(Medium::Folder, Medium::Exfat),
                         [](const auto& instance) {
                             return instance.param == Medium::Folder ? "Folder" : "Exfat";
                         });

// A record read from the stick is outside input: a path leading out or
// through a link is never followed, whatever its size and time.
TEST(MirrorRecord, PathsOutOfTheTargetOrThroughLinksAreLeftAlone) {
    testing_support::TempDir dir;
    const fs::path target = dir / "stick";
    const fs::path outside = dir.write("outside/song.mp3", "not on the stick");
    fs::create_directories(target / ".trackferry");
    fs::create_directory_symlink(dir / "outside", target / "Linked");
    fs::create_symlink(outside, target / "link.mp3");
    const auto size = static_cast<std::int64_t>(fs::file_size(outside));
    struct ::stat status {};
    ::stat(outside.c_str(), &status);
    const std::int64_t time = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
    copy::TargetRecord record;
    for (const char* path : {"Linked/song.mp3", "link.mp3", "../outside/song.mp3"})
        record.push_back({copy::MadeKind::Song, path, size, time, outside.string()});
    ASSERT_FALSE(copy::write_target_record(target.string(), record));
    // "../" never comes back from the record.
    EXPECT_EQ(copy::read_target_record(target.string()).size(), 2u);

    const std::string other = dir.write("Music/other.mp3", "another song").string();
    const auto run = testing_support::run_program(
        testing_support::built_program("trackferry"),
        {"copy", "all", "--mirror", "--json", "--target", target.string(), other}, dir.path());
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(R"("removed":[],"kept_changed":[])"), std::string::npos) << run.out;
    EXPECT_EQ(read_file(outside), "not on the stick");
    EXPECT_TRUE(fs::is_symlink(target / "link.mp3"));
    EXPECT_TRUE(fs::is_symlink(target / "Linked"));
    // Neither is ours any more: the record keeps only the song just copied.
    const copy::TargetRecord after = copy::read_target_record(target.string());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].path, "other.mp3");
}

// A pass killed anywhere leaves the record of the pass before it whole, and
// the next one finishes the job from it.
TEST(MirrorRecord, AKilledPassLeavesTheEarlierRecord) {
    testing_support::TempDir dir;
    const fs::path target = dir / "stick";
    fs::create_directory(target);
    const std::string early = dir.write("Music/early.mp3", "an early song").string();
    const auto first =
        testing_support::run_program(testing_support::built_program("trackferry"),
                                     {"copy", "all", "--target", target.string(), early}, dir.path());
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    const copy::TargetRecord before = copy::read_target_record(target.string());
    ASSERT_EQ(before.size(), 1u);

    std::vector<std::string> args{"copy", "all", "--mirror", "--target", target.string()};
    const std::string bytes(128 * 1024, 'k');
    for (int i = 0; i < 300; ++i)
        args.push_back(dir.write("Music/" + std::to_string(i) + ".mp3", bytes).string());
    {
        testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args, {});
        while (!fs::exists(target / "5.mp3") && program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(program.pid(), SIGKILL);
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(30)));
    }
    EXPECT_FALSE(fs::exists(target / "early.mp3")) << "removed before the copies";
    EXPECT_EQ(copy::read_target_record(target.string()), before);

    const auto again =
        testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
    const copy::TargetRecord after = copy::read_target_record(target.string());
    EXPECT_EQ(after.size(), 300u) << "the songs the killed pass copied are ours too";
    for (const copy::MadeFile& file : after) EXPECT_NE(file.path, "early.mp3");
}

}  // namespace
