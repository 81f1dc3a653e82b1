// A target kept in step with the list both ways (trackferry copy --mirror):
// what earlier copies made and the list no longer holds goes, a copy of a
// song still listed moves where a changed layout wants it, and nothing the
// person put there or changed is ever touched; on a folder and on a real
// exFAT stick.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "../formats/summary_fixtures.h"
#include "background_program.h"
#include "copy/removal_plan.h"
#include "copy/target_record.h"
#include "exfat_stick.h"
#include "fake_seams.h"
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
                                     std::vector<std::string> extra = {}, const char* command = "by-album") {
        std::vector<std::string> args{"copy", command, "--json", "--target", target_.string()};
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

// Every song file below the target, by where it lies: its inode and bytes.
std::map<std::string, std::pair<ino_t, std::string>> songs_below(const fs::path& target) {
    std::map<std::string, std::pair<ino_t, std::string>> songs;
    for (const auto& file : fs::recursive_directory_iterator(target)) {
        if (file.path().extension() != ".flac") continue;
        struct ::stat status {};
        ::lstat(file.path().c_str(), &status);
        songs[file.path().lexically_relative(target).string()] = {status.st_ino, read_file(file.path())};
    }
    return songs;
}

// A layout changed back and forth with the mirror on: each time every copy is
// moved (the same file, not a new copy), none is removed, none is left twice,
// and the folders the album layout made go with their covers once emptied.
TEST_P(MirrorTest, AChangedLayoutMovesTheCopiesInsteadOfCopyingThemAgain) {
    const std::vector<const char*> all = {"01", "02", "03", "04", "05", "06", "07", "08"};
    const std::vector<std::string> mirror = {"--mirror", "--playlist", "mix.m3u", "--layout"};
    const auto with = [&](const char* layout, std::vector<std::string> more = {}) {
        std::vector<std::string> args = mirror;
        args.push_back(layout);
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const auto albums = copy(all, with("album"), "advanced");
    ASSERT_EQ(albums.exit_code, 0) << albums.out << albums.err;
    const auto in_albums = songs_below(target_);
    ASSERT_EQ(in_albums.size(), 8u);
    // Where each song lies in the flat layout: its file name alone.
    std::map<std::string, std::pair<ino_t, std::string>> flat;
    for (const auto& [path, song] : in_albums) flat[fs::path(path).filename().string()] = song;

    const auto dry = copy(all, with("flat", {"--dry-run"}), "advanced");
    ASSERT_EQ(dry.exit_code, 0) << dry.err;
    EXPECT_NE(dry.out.find(R"({"source":")" + songs_.at("01") + R"(","action":"move","from":")" +
                           (target_ / "Blue/01.flac").string() + R"(","destination":")" +
                           (target_ / "01.flac").string() + "\""),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(dry.out.find(R"("action":"copy")"), std::string::npos) << dry.out;
    EXPECT_NE(
        dry.out.find(
            R"("removed":["Blue/Folder.jpg","Red/Folder.jpg","Green/Folder.jpg","Blue","Red","Green"])"),
        std::string::npos)
        << dry.out;
    const auto dry_text =
        testing_support::run_program(testing_support::built_program("trackferry"),
                                     {"copy", "advanced", "--target", target_.string(), "--mirror",
                                      "--layout", "flat", "--dry-run", songs_.at("01")},
                                     dir_.path());
    EXPECT_NE(dry_text.out.find("move " + songs_.at("01") + " -> " + (target_ / "01.flac").string() +
                                " (from " + (target_ / "Blue/01.flac").string() + ")\n"),
              std::string::npos)
        << dry_text.out;

    const auto flattened = copy(all, with("flat"), "advanced");
    ASSERT_EQ(flattened.exit_code, 0) << flattened.out << flattened.err;
    EXPECT_NE(flattened.out.find(R"("copied":[])"), std::string::npos) << flattened.out;
    EXPECT_EQ(songs_below(target_), flat);
    for (const char* album : {"Blue", "Red", "Green"}) EXPECT_FALSE(there(album)) << album;
    EXPECT_TRUE(there("Folder.jpg"));
    EXPECT_NE(read_file(target_ / "mix.m3u").find("\r\n01.flac\r\n02.flac\r\n"), std::string::npos);

    const auto back = copy(all, with("album"), "advanced");
    ASSERT_EQ(back.exit_code, 0) << back.out << back.err;
    EXPECT_NE(back.out.find(R"("copied":[])"), std::string::npos) << back.out;
    EXPECT_EQ(songs_below(target_), in_albums);
    for (const char* cover : {"Blue/Folder.jpg", "Red/Folder.jpg", "Green/Folder.jpg"})
        EXPECT_TRUE(there(cover));
    // The record follows the songs: each once, where it lies now.
    std::set<std::string> recorded;
    for (const copy::MadeFile& file : copy::read_target_record(target_.string()))
        if (file.kind == copy::MadeKind::Song) {
            EXPECT_TRUE(recorded.insert(file.path).second) << file.path;
        }
    std::set<std::string> expected;
    for (const auto& [path, song] : in_albums) expected.insert(path);
    EXPECT_EQ(recorded, expected);
}

// Moves rename straight into their folder, the copies come through the work
// folder after them: a song new to the list that stands before the moved ones
// is still played first.
TEST_P(MirrorTest, AFolderThatGetsMovesAndCopiesStandsInTheListsOrder) {
    const auto flat = copy({"02", "03"}, {"--mirror", "--layout", "flat"}, "advanced");
    ASSERT_EQ(flat.exit_code, 0) << flat.out << flat.err;
    const auto albums = copy({"01", "02", "03"}, {"--mirror", "--layout", "album"}, "advanced");
    ASSERT_EQ(albums.exit_code, 0) << albums.out << albums.err;
    EXPECT_NE(albums.out.find(R"("moved":[{)"), std::string::npos) << albums.out;
    if (GetParam() == Medium::Folder) return;  // such a folder keeps no order players use
    std::vector<std::string> songs;
    for (const std::string& name : stick_->entries_on_medium("Blue"))
        if (fs::path(name).extension() == ".flac") songs.push_back(name);
    EXPECT_EQ(songs, (std::vector<std::string>{"01.flac", "02.flac", "03.flac"}));
}

INSTANTIATE_TEST_SUITE_P(Media, MirrorTest, testing::Values(Medium::Folder, Medium::Exfat),
                         [](const auto& instance) {
                             return instance.param == Medium::Folder ? "Folder" : "Exfat";
                         });

// The window's question counts the songs alone and names the first ten.
TEST(MirrorQuestion, NamesTheSongsThatLeftTheList) {
    copy::Removals removals;
    for (int i = 1; i <= 12; ++i)
        removals.files.push_back({copy::MadeKind::Song, "Pop/" + std::to_string(i) + ".mp3", 0, 0, {}});
    removals.files.push_back({copy::MadeKind::AlbumArt, "Pop/Folder.jpg", 0, 0, {}});
    removals.files.push_back({copy::MadeKind::Folder, "Pop", 0, 0, {}});
    testing_support::ScriptedDialogs dialogs;
    dialogs.answers = {seams::MessageAnswer::Yes};
    EXPECT_TRUE(copy::removals_agreed(dialogs, removals));
    std::string names;
    for (int i = 1; i <= 10; ++i) names += "\r\nPop/" + std::to_string(i) + ".mp3";
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"12 songs on the target are no longer in the list. Remove "
                                       "them?\r\n" +
                                       names + "\r\nand 2 more"});

    // Only a folder the moves emptied: nothing to ask.
    removals.files.erase(removals.files.begin(), removals.files.begin() + 13);
    EXPECT_FALSE(copy::removals_agreed(dialogs, removals));
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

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
