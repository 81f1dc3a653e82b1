// trackferry copy onto a real exFAT stick, with the names a Linux library has:
// the program finds the stick's file system itself, makes names it holds, and
// every playlist line opens the song of its entry.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tags/id3v2_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "background_program.h"
#include "exfat_stick.h"
#include "platform/cluster_size.h"
#include "platform/file_system_type.h"
#include "playlists/m3u_reader.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

TEST(StickCopy, LinuxNamesArriveOnAnExfatStickAndEveryLineOpensItsSong) {
    testing_support::TempDir dir;
    const testing_support::ExfatStick stick(dir);
    if (!stick.why_not().empty()) GTEST_SKIP() << stick.why_not();
    ASSERT_TRUE(platform::is_device_file_system(platform::file_system_type(stick.path())));

    const std::vector<std::string> names = {"Live: Part 1?/What?.mp3",
                                            "Live: Part 1?/Colon: The Sequel.mp3",
                                            "Vol. 2./Say \"Hi\".mp3",
                                            "Vol. 2./Star*Light.mp3",
                                            "Vol. 2./Pipe|Dream.mp3",
                                            "Vol. 2./Less<More>.mp3",
                                            "Artist A/Greatest Hits/01 Intro.mp3",
                                            "Artist B/Greatest Hits/01 Intro.mp3"};
    std::vector<std::string> entries;
    // Songs of an earlier day, their times finer than the stick keeps them.
    const auto long_ago =
        fs::file_time_type::clock::now() - std::chrono::hours(24 * 400) + std::chrono::nanoseconds(123456789);
    for (const std::string& name : names) {
        entries.push_back(dir.write("Music/" + name, "song " + name).string());
        fs::last_write_time(entries.back(), long_ago);
    }

    // Every song flat onto the stick, the playlist in a folder of its own.
    fs::create_directory(stick / "Playlists");
    std::vector<std::string> args = {"copy",       "with-playlist",
                                     "--target",   stick.path().string(),
                                     "--playlist", (stick / "Playlists/mix.m3u").string()};
    args.insert(args.end(), entries.begin(), entries.end());
    const auto flat =
        testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(flat.exit_code, 0) << flat.out << flat.err;
    const auto lines =
        playlists::read_m3u_text(read_file(stick / "Playlists/mix.m3u"), stick / "Playlists").entries;
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(read_file(lines[i]), "song " + names[i]) << lines[i];
    EXPECT_EQ(read_file(stick / "What_.mp3"), "song " + names[0]);
    EXPECT_EQ(read_file(stick / "01 Intro (2).mp3"), "song " + names[7]);

    // Run again with verify: everything is there already, and reads back from the stick as it should.
    args.insert(args.end(), {"--verify", "--json"});
    const auto verified =
        testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(verified.exit_code, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find("\"copied\":[],"), std::string::npos) << verified.out;
    EXPECT_NE(verified.out.find("\"verified\":8,\"mismatched\":[]"), std::string::npos) << verified.out;

    // The folders rebuilt, their names made ones the stick holds.
    fs::create_directory(stick / "Tree");
    const auto tree =
        testing_support::run_program(testing_support::built_program("trackferry"),
                                     {"copy", "advanced", "--target", (stick / "Tree").string(), "--layout",
                                      "tree", "--playlist", "tree.m3u", entries[0], entries[2]},
                                     dir.path());
    EXPECT_EQ(tree.exit_code, 0) << tree.out << tree.err;
    const std::string music = (dir / "Music").string().substr(1);
    EXPECT_EQ(read_file(stick / ("Tree/" + music + "/Live_ Part 1_/What_.mp3")), "song " + names[0]);
    EXPECT_EQ(read_file(stick / ("Tree/" + music + "/Vol. 2/Say _Hi_.mp3")), "song " + names[2]);
}

TEST(StickCopy, CopiesForACarStereoAreFoundAgainOnTheStickAndReadBackAsMade) {
    testing_support::TempDir dir;
    const testing_support::ExfatStick stick(dir);
    if (!stick.why_not().empty()) GTEST_SKIP() << stick.why_not();
    using namespace id3v2_fixtures;
    std::vector<std::string> entries;
    for (const std::string name : {"Café Tacvba.mp3", "Zoë Keating.mp3", "Sigur Rós.mp3"}) {
        entries.push_back(
            dir.write("Music/" + name,
                      id3_tag(4, frame4("TIT2", "\x03" + name) + frame4("TDRC", latin1("2004")), 64) +
                          mpeg_fixtures::cbr_frames(6) + audio(4000))
                .string());
    }
    std::vector<std::string> args = {"copy",       "with-playlist", "--target", stick.path().string(),
                                     "--playlist", (stick / "car.m3u").string(), "--profile", "car stereo",
                                     "--json"};
    args.insert(args.end(), entries.begin(), entries.end());
    const auto first = testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_EQ(read_file(stick / "car.m3u").substr(read_file(stick / "car.m3u").find("Cafe")),
              "Cafe Tacvba.mp3\r\nZoe Keating.mp3\r\nSigur Ros.mp3\r\n");

    // Again with verify: each copy is known by the size it was made with, and reads back as made.
    args.push_back("--verify");
    const auto again = testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("\"copied\":[],"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\"verified\":3,\"mismatched\":[]"), std::string::npos) << again.out;
}

// Songs of `size` bytes each, named 00.mp3, 01.mp3, ...
std::vector<std::string> songs(const testing_support::TempDir& dir, int count, std::size_t size) {
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i) {
        const std::string name = (i < 10 ? "0" : "") + std::to_string(i) + ".mp3";
        made.push_back(
            dir.write("Music/" + name, std::string(size, static_cast<char>('a' + i % 26))).string());
    }
    return made;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
    return count;
}

// A stick pulled in the middle of a copy: the pass stops at once with one
// message, nothing names a song that did not arrive, and a run onto the stick
// put back copies the rest, its playlist naming every song where it is.
TEST(StickCopy, APulledStickStopsThePassAndARunAfterItFinishesTheCopy) {
    testing_support::TempDir dir;
    testing_support::ExfatStick stick(dir);
    if (!stick.why_not().empty()) GTEST_SKIP() << stick.why_not();
    constexpr int count = 28;
    const std::size_t size = std::size_t{2} << 20;
    std::vector<std::string> args = {"copy",       "with-playlist",
                                     "--target",   stick.path().string(),
                                     "--playlist", (stick / "mix.m3u").string()};
    const std::vector<std::string> entries = songs(dir, count, size);
    args.insert(args.end(), entries.begin(), entries.end());
    {
        testing_support::BackgroundOptions options;
        options.output = dir / "pulled.txt";
        testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args,
                                                   options);
        while (!fs::exists(stick / "01.mp3") && program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stick.pull();
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(60)));
        EXPECT_EQ(program.exit_code(), 3);
    }
    const std::string said = read_file(dir / "pulled.txt");
    EXPECT_EQ(occurrences(said, "The target is no longer there: "), 1u) << said;
    EXPECT_NE(said.find(" of 28 songs were copied. Put it back and copy again.\n"), std::string::npos)
        << said;
    EXPECT_EQ(occurrences(said, "Writing to the target failed"), 0u) << said;
    // The copy under way failed; the others were not tried.
    std::istringstream said_lines(said);
    int tried_and_failed = 0;
    for (std::string line; std::getline(said_lines, line);)
        tried_and_failed += line.starts_with("failed ") && !line.ends_with(": the target is no longer there");
    EXPECT_LE(tried_and_failed, 1) << said;

    stick.put_back();
    EXPECT_FALSE(fs::exists(stick / "mix.m3u")) << "no playlist names a song that did not arrive";
    const auto again =
        testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
    const auto lines = playlists::read_m3u_text(read_file(stick / "mix.m3u"), stick.path()).entries;
    ASSERT_EQ(lines.size(), entries.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(read_file(lines[i]), read_file(entries[i])) << lines[i];
}

// Copying what fits onto a stick with little room leaves it in order: the
// songs that fit, the root put in the list's order, the playlist of those
// songs alone, the record of what was made, and no journal of a re-lay.
TEST(StickCopy, WhatFitsOnAFullStickIsCopiedRecordedAndListed) {
    testing_support::TempDir dir;
    const testing_support::ExfatStick stick(dir);
    if (!stick.why_not().empty()) GTEST_SKIP() << stick.why_not();
    // An entry of the person's at the root, so that the root is put in the list's order.
    std::ofstream(stick / "notes.txt") << "mine";
    const std::size_t cluster = platform::cluster_size(stick.path());
    const std::vector<std::string> entries = songs(dir, 6, 8 * cluster);
    // Room for three songs and a little more: not for three and what the pass writes after them.
    testing_support::fill_leaving(stick.path(), 3 * 8 + 3);
    std::vector<std::string> args = {
        "copy",     "with-playlist",       "--copy-what-fits", "--json",
        "--target", stick.path().string(), "--playlist",       (stick / "mix.m3u").string()};
    args.insert(args.end(), entries.begin(), entries.end());
    const auto run =
        testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(run.exit_code, 3) << run.out << run.err;
    EXPECT_NE(run.out.find(R"("relaid":[")" + stick.path().string() +
                           R"("],"removal_failures":[],)"
                           R"("relay_failures":[],"record_error":null)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"("failed":[],"damaged":[],"left_out":[")"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(stick / ".trackferry/made"));
    EXPECT_FALSE(fs::exists(stick / ".trackferry/relay.journal"));
    std::vector<std::string> there;
    for (const std::string& entry : entries) {
        if (fs::exists(stick / fs::path(entry).filename())) there.push_back(fs::path(entry).filename());
    }
    ASSERT_FALSE(there.empty());
    ASSERT_LT(there.size(), entries.size());
    const auto lines = playlists::read_m3u_text(read_file(stick / "mix.m3u"), stick.path()).entries;
    ASSERT_EQ(lines.size(), there.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(fs::path(lines[i]).filename(), there[i]);
}

}  // namespace
