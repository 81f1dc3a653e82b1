// trackferry copy run as a process, one case per copy command.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <iostream>
#include <thread>

#include "../tags/id3v1_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "../formats/summary_fixtures.h"
#include "background_program.h"
#include "exfat_stick.h"
#include "platform/file_copy.h"
#include "playlists/m3u_reader.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

// A few MPEG frames and an ID3v1 tag with these values.
std::string tagged_mp3(const std::string& artist, const std::string& album, char genre) {
    // The ID3v1 block goes after the frames, at the end of the file where ID3v1 readers look; only
    // artist, album and genre vary, the fields the by-artist, by-album and by-genre layouts read.
    return mpeg_fixtures::cbr_frames(6) + id3v1_fixtures::id3v1_block("Title", 0, genre, artist, album);
}

// Builds the report's array of source and destination objects with the values inserted unescaped,
// so each path must read the same as the report prints it.
std::string pairs(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out = "[";
    for (const auto& [source, destination] : items)
        out += (out.size() > 1 ? "," : "") + ("{\"source\":\"" + source + "\",\"destination\":\"" + destination + "\"}");
    return out + "]";
}

std::string strings(const std::vector<std::string>& items) {
    std::string out = "[";
    // The separator carries the item's opening quote: {"x","y"} goes "[" to "[\"x\"" to
    // "[\"x\",\"y\"", then "]" closes it.
    for (const auto& item : items) out += (out.size() > 1 ? ",\"" : "\"") + item + "\"";
    return out + "]";
}

// The console's refusal of a missing target on this computer's own disk
// (the test's temporary folder lies on the file system of /).
std::string not_on_a_drive(const std::string& target) {
    // Only the reason is built here; the tests add the "trackferry copy: " prefix and the trailing
    // line break when they compare stderr.
    return target +
           " is not on a mounted drive: the copies would go to this computer's own disk. Create it anyway? "
           "(--create-target creates it)";
}

// Each test starts in its own temporary folder with two songs and a cover in Music/Pop and an
// empty stick folder beside them.
class CopyCommandTest : public testing::Test {
protected:
    CopyCommandTest() {
        // a.mp3 carries the artist, album and genre the layouts sort by; the slash in "AC/DC"
        // comes out as "AC_DC" in the by-artist case.
        dir_.write("Music/Pop/a.mp3", tagged_mp3("AC/DC", "Best", 13));
        // b.mp3 has no frames and no tag, so every tag-based layout leaves it at the top of the
        // target, as the cases below expect.
        dir_.write("Music/Pop/b.mp3", "no audio in here");
        dir_.write("Music/Pop/Folder.jpg", "front");
        fs::create_directory(dir_ / "stick");
    }

    // --json makes stdout the report and --app-dir points the settings at the temporary folder;
    // both are appended after any song paths, so the command line must accept options after the
    // songs.
    testing_support::ProgramRun copy(std::vector<std::string> args) {
        args.insert(args.begin(), "copy");
        for (const char* extra : {"--json", "--app-dir"}) args.emplace_back(extra);
        args.push_back(dir_.path().string());
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path());
    }

    std::string music(const std::string& name) const { return (dir_ / "Music/Pop" / name).string(); }
    // With no name it gives the target folder itself, which is what --target and the report's
    // "target" field carry.
    std::string stick(const std::string& name = "") const {
        return name.empty() ? (dir_ / "stick").string() : (dir_ / "stick" / name).string();
    }

    testing_support::TempDir dir_;
};

// Each case lists the arguments after the command; the loop appends the two songs and compares the
// whole JSON line.
TEST_F(CopyCommandTest, EveryCommandReportsWhatItDid) {
    const std::string finished = "Copy is finished\\u000a2 copied";
    const struct {
        std::vector<std::string> args;
        std::string playlist;  // "null" or the quoted path
        std::vector<std::pair<std::string, std::string>> copied;
        // Songs a layout could not place by their tags; every case here places both, so the list
        // stays empty.
        std::vector<std::string> error_list;
        std::vector<std::string> messages;
    } cases[] = {
        {{"all", "--target", stick()}, "null", {{music("a.mp3"), stick("a.mp3")}, {music("b.mp3"), stick("b.mp3")}},
         {}, {finished}},
        {{"with-playlist", "--target", stick(), "--playlist", stick("mix"), "--wpl"}, "\"" + stick("mix.wpl") + "\"",
         {{music("a.mp3"), stick("a.mp3")}, {music("b.mp3"), stick("b.mp3")}}, {}, {finished}},
        {{"playlist-only", "--playlist", stick("only.m3u")}, "\"" + stick("only.m3u") + "\"", {}, {}, {}},
        {{"selected", "--target", stick(), "--playlist", stick("sel"), "--select", "2"}, "\"" + stick("sel.m3u") + "\"",
         {{music("b.mp3"), stick("b.mp3")}}, {}, {"Copy is finished\\u000a1 copied"}},
        {{"by-album", "--target", stick()}, "\"" + stick("playlist.m3u") + "\"",
         {{music("a.mp3"), stick("Best/a.mp3")}, {music("b.mp3"), stick("b.mp3")}}, {}, {finished}},
        {{"by-artist", "--target", stick()}, "\"" + stick("playlist.m3u") + "\"",
         {{music("a.mp3"), stick("AC_DC/a.mp3")}, {music("b.mp3"), stick("b.mp3")}}, {}, {finished}},
        {{"by-genre", "--target", stick()}, "\"" + stick("playlist.m3u") + "\"",
         {{music("a.mp3"), stick("Pop/a.mp3")}, {music("b.mp3"), stick("b.mp3")}}, {}, {finished}},
        {{"advanced", "--target", stick(), "--layout", "flat", "--number", "--playlist", "list.m3u"},
         "\"" + stick("list.m3u") + "\"", {{music("a.mp3"), stick("1_a.mp3")}, {music("b.mp3"), stick("2_b.mp3")}},
         {}, {finished}},
        {{"numbered", "--target", stick()}, "null",
         {{music("a.mp3"), stick("1_a.mp3")}, {music("b.mp3"), stick("2_b.mp3")}}, {}, {finished}},
    };
    // The stick is emptied before each case, so copies left by an earlier case cannot turn into
    // already_there entries or clash renames.
    for (const auto& c : cases) {
        fs::remove_all(stick());
        fs::create_directory(stick());
        std::vector<std::string> args = c.args;
        args.push_back(music("a.mp3"));
        args.push_back(music("b.mp3"));
        const auto run = copy(args);
        EXPECT_EQ(run.exit_code, 0) << c.args[0] << run.err;
        // The whole line is compared, so any field added, dropped or reordered in the report fails
        // every case; playlist-only copies nothing and reports an empty target.
        EXPECT_EQ(run.out, "{\"command\":\"" + c.args[0] + "\",\"target\":\"" +
                               (c.args[0] == "playlist-only" ? "" : stick()) + "\",\"playlist\":" + c.playlist +
                               ",\"copied\":" + pairs(c.copied) +
                               ",\"replaced\":[],\"converted\":[],\"moved\":[],\"already_there\":[],\"removed\":[],"
                               "\"kept_changed\":[],\"failed\":[],\"damaged\":[],\"left_out\":[],\"skipped\":[],"
                               "\"complete\":true,\"target_gone\":false,\"verified\":0,\"mismatched\":[],\"error_list\":" +
                               strings(c.error_list) + ",\"left_out_of_playlist\":[],\"pictures_left_out\":[]," +
                               "\"not_matched_in_loudness\":[],\"relaid\":[]," +
                               "\"removal_failures\":[],\"relay_failures\":[],\"record_error\":null,\"from_cache\":0,"
                               "\"messages\":" + strings(c.messages) + "}\n")
            << c.args[0];
    }
    // numbered is the last case, so the stick left by the loop holds its 1_a.mp3, which must match
    // the source byte for byte.
    EXPECT_EQ(read_file(stick("1_a.mp3")), read_file(music("a.mp3")));
}

TEST_F(CopyCommandTest, SkipsAndFailuresAndTheirExitCodes) {
    // A different file already under the song's name makes the plain copy keep it instead of
    // writing over it.
    dir_.write("stick/a.mp3", "older");
    // gone.mp3 was never written, so this song fails with "no such file" while a.mp3 is skipped.
    const auto run = copy({"all", "--target", stick(), music("a.mp3"), music("gone.mp3")});
    // Across these tests 0 means everything done, 2 a wrong call and 3 a run that did not do all
    // it was asked.
    EXPECT_EQ(run.exit_code, 3);
    // Another file under the song's name is not the song: kept, told, and the run is not complete.
    EXPECT_NE(run.out.find("\"skipped\":[{\"source\":\"" + music("a.mp3") + "\",\"destination\":\"" + stick("a.mp3") +
                           "\",\"reason\":\"differs\"}]"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"failed\":[{\"source\":\"" + music("gone.mp3") + "\",\"reason\":\"no such file\"}]"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"complete\":false"), std::string::npos);
    EXPECT_EQ(read_file(stick("a.mp3")), "older");
    EXPECT_NE(run.out.find("1 file at the target differs from its source and was kept"), std::string::npos);

    // The space the copies need, before anything moves.
    const auto dry = copy({"all", "--dry-run", "--update", "--target", stick(), music("a.mp3"), music("b.mp3")});
    // The needed room counts a.mp3 in full even though a file of that name is there: with --update
    // it would be replaced.
    EXPECT_NE(dry.out.find("\"space\":{\"needed\":" + std::to_string(fs::file_size(music("a.mp3")) +
                                                                         fs::file_size(music("b.mp3"))) +
                           ",\"free\":"),
              std::string::npos)
        << dry.out;

    // --update replaces it: the song arrives, and a second run finds it there.
    const auto update = copy({"all", "--update", "--target", stick(), music("a.mp3")});
    EXPECT_EQ(update.exit_code, 0);
    EXPECT_NE(update.out.find("\"replaced\":[{\"source\":\"" + music("a.mp3")), std::string::npos) << update.out;
    EXPECT_EQ(read_file(stick("a.mp3")), read_file(music("a.mp3")));
    // The copy now equals its source, so a second --update run leaves it and lists it under
    // already_there.
    const auto again = copy({"all", "--update", "--target", stick(), music("a.mp3")});
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_NE(again.out.find("\"already_there\":[{\"source\":\"" + music("a.mp3") + "\""), std::string::npos)
        << again.out;

    // The different file is put back so --overwrite has something to clash with; the song then
    // arrives beside it as "a (2).mp3".
    dir_.write("stick/a.mp3", "older");
    const auto beside = copy({"all", "--overwrite", "--target", stick(), music("a.mp3")});
    EXPECT_EQ(beside.exit_code, 0);
    EXPECT_EQ(read_file(stick("a (2).mp3")), read_file(music("a.mp3")));

    // The playlist's folder stick/no does not exist; with-playlist exits 3 before copying, so
    // b.mp3 never arrives.
    const auto no_playlist = copy({"with-playlist", "--target", stick(), "--playlist", stick("no/such.m3u"),
                                   music("b.mp3")});
    EXPECT_EQ(no_playlist.exit_code, 3);
    EXPECT_FALSE(fs::exists(stick("b.mp3")));

    // Advanced copy goes on without a playlist it cannot write, and says so.
    dir_.write("stick/no", "a file where the playlist's folder must go");
    // For advanced the playlist name is relative to the target, and stick/no is now a file, so its
    // folder cannot be made; the songs are copied anyway.
    const auto without = copy({"advanced", "--target", stick(), "--playlist", "no/such.m3u", music("b.mp3")});
    EXPECT_EQ(without.exit_code, 3);
    EXPECT_TRUE(fs::exists(stick("b.mp3")));
    EXPECT_NE(without.out.find("The playlist was not written: " + stick("no/such.m3u")), std::string::npos)
        << without.out;
}

TEST_F(CopyCommandTest, ListsDryRunsBadArgumentsAndMissingInputs) {
    // The list names one song that exists and one that does not; the numbered copy still exits 0
    // and copies the one found.
    dir_.write("mix.m3u", "#EXTM3U\r\nMusic/Pop/b.mp3\r\nMusic/Pop/missing.mp3\r\n");
    const auto listed = copy({"numbered", "--target", stick(), "--list", (dir_ / "mix.m3u").string()});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_TRUE(fs::exists(stick("1_b.mp3")));

    const auto dry = copy({"by-album", "--dry-run", "--target", stick(), music("a.mp3")});
    EXPECT_EQ(dry.exit_code, 0);
    // The space figure marks where the fixed part of the dry-run report ends; everything before it
    // is compared whole, and the free space after it differs from machine to machine.
    const std::string space = ",\"space\":{\"needed\":" + std::to_string(fs::file_size(music("a.mp3")));
    ASSERT_NE(dry.out.find(space), std::string::npos) << dry.out;
    EXPECT_EQ(dry.out.substr(0, dry.out.find(space)),
              "{\"command\":\"by-album\",\"target\":\"" + stick() + "\",\"playlist\":\"" + stick("playlist.m3u") +
                  "\",\"folders\":[{\"path\":\"" + stick("Best") + "\",\"refused\":false}],\"entries\":[{\"source\":\"" +
                  music("a.mp3") + "\",\"action\":\"copy\",\"destination\":\"" + stick("Best/a.mp3") +
                  "\",\"line\":\"Best/a.mp3\",\"refusal\":\"\"}],\"profile_changes\":[],\"limit_problems\":[],\"relaid\":[],"
                  "\"removed\":[],\"kept_changed\":[]");
    // A dry run makes neither the album folder it plans nor the playlist it names.
    EXPECT_FALSE(fs::exists(stick("Best")));
    EXPECT_FALSE(fs::exists(stick("playlist.m3u")));

    // No command, an unknown command, no target, a playlist on all, with-playlist without one,
    // --unicode on with-playlist, a selection past the one song, a layout and a names value not
    // offered, --list with songs, and no songs at all.
    const std::vector<std::vector<std::string>> bad_calls = {
        {},
        {"sideways", "--target", stick()},
        {"all", music("a.mp3")},
        {"all", "--target", stick(), "--playlist", "x", music("a.mp3")},
        {"with-playlist", "--target", stick(), music("a.mp3")},
        {"with-playlist", "--target", stick(), "--playlist", "x", "--unicode", music("a.mp3")},
        {"selected", "--target", stick(), "--playlist", "x", "--select", "3", music("a.mp3")},
        {"advanced", "--target", stick(), "--layout", "round", music("a.mp3")},
        {"all", "--target", stick(), "--names", "short", music("a.mp3")},
        {"all", "--target", stick(), "--list", (dir_ / "mix.m3u").string(), music("a.mp3")},
        {"all", "--target", stick()},
    };
    for (const auto& args : bad_calls) {
        const auto run = copy(args);
        EXPECT_EQ(run.exit_code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(run.err, "");
    }
    // A folder or list that is not there is no wrong call: the command ran and failed.
    const std::pair<std::vector<std::string>, std::string> missing_inputs[] = {
        {{"all", "--target", stick("missing"), music("a.mp3")}, not_on_a_drive(stick("missing"))},
        {{"advanced", "--target", stick("missing"), music("a.mp3")}, not_on_a_drive(stick("missing"))},
        {{"all", "--target", stick(), "--list", (dir_ / "none.m3u").string()},
         "cannot read the playlist " + (dir_ / "none.m3u").string() + ": no such file"},
    };
    for (const auto& [args, reason] : missing_inputs) {
        const auto run = copy(args);
        EXPECT_EQ(run.exit_code, 3) << reason;
        EXPECT_EQ(run.err, "trackferry copy: " + reason + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(stick("a.mp3")));  // no bad call copied anything
}

// A target folder that is not there is made only with --create-target; one
// on this computer's own disk is refused saying so, one on a mounted drive as
// a folder that is not there. A dry run makes nothing.
TEST_F(CopyCommandTest, AMissingTargetIsMadeOnlyWhenAskedFor) {
    // The exFAT stick is made in another temporary folder; where it cannot be made, why_not() says
    // why and the cases that use it are skipped with a note.
    const testing_support::TempDir beside;
    const testing_support::ExfatStick usb(beside);
    const std::string on_disk = (dir_ / "new/deeper").string();
    // No drive is mounted there, so this path is refused like a folder on this computer's own disk
    // rather than as a missing folder on a drive.
    const std::string no_stick = "/media/trackferry-no-such-stick/Music";
    const std::string on_usb = (usb / "Music").string();
    // An empty refusal leaves stderr unchecked; copied tells whether a.mp3 must arrive or the
    // target must still be missing.
    const struct {
        std::string target;
        std::vector<std::string> flags;
        int exit_code;
        std::string refusal;
        bool copied;
    } cases[] = {
        {on_disk, {}, 3, not_on_a_drive(on_disk), false},
        {on_disk, {"--dry-run"}, 3, not_on_a_drive(on_disk), false},
        {on_disk, {"--create-target", "--dry-run"}, 0, "", false},
        // A wrong call makes nothing.
        {on_disk,
         {"--create-target", "--names", "short"},
         2,
         "--names takes auto, device or keep\nTry 'trackferry copy --help'.",
         false},
        {on_disk, {"--create-target"}, 0, "", true},
        {no_stick, {}, 3, not_on_a_drive(no_stick), false},
        {on_usb, {}, 3, "no such folder: " + on_usb, false},
        {on_usb, {"--create-target"}, 0, "", true},
    };
    for (const auto& c : cases) {
        // The target and flags label every failure, since several cases share one target.
        const std::string call = c.target + " " + testing::PrintToString(c.flags);
        if (c.target == on_usb && !usb.why_not().empty()) {
            std::cout << "skipped " << call << ": " << usb.why_not() << "\n";
            continue;
        }
        std::vector<std::string> args = {"all", "--target", c.target, music("a.mp3")};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const auto run = copy(args);
        EXPECT_EQ(run.exit_code, c.exit_code) << call << "\n" << run.err;
        if (!c.refusal.empty()) {
            EXPECT_EQ(run.err, "trackferry copy: " + c.refusal + "\n") << call;
        }
        // A case that copies nothing must also leave the target folder itself unmade, dry runs and
        // wrong calls included.
        if (c.copied) {
            EXPECT_EQ(read_file(fs::path(c.target) / "a.mp3"), read_file(music("a.mp3"))) << call;
        } else {
            EXPECT_FALSE(fs::exists(c.target)) << call;
        }
    }
}

TEST_F(CopyCommandTest, NamesAStickHoldsAndNoSongLostToAClash) {
    const std::string other_a = dir_.write("Music/Other/a.mp3", "another a").string();
    dir_.write("Music/Pop/What?.mp3", "what");
    fs::create_directory(stick("Lists"));
    // --names device turns the "?" into "_", and the two a.mp3 from different folders clash, the
    // second arriving as "a (2).mp3".
    const std::vector<std::string> pass = {"with-playlist", "--names", "device", "--target", stick(), "--playlist",
                                           stick("Lists/mix.m3u"), music("What?.mp3"), music("a.mp3"), other_a};
    auto dry_run = pass;
    // The flag goes right after the command name, so the dry run differs from the real pass only
    // by it.
    dry_run.insert(dry_run.begin() + 1, "--dry-run");
    const auto dry = copy(dry_run);
    EXPECT_EQ(dry.exit_code, 0);
    // Playlist lines are relative to the playlist's own folder, Lists, so each climbs one step
    // with "../" to reach the song.
    EXPECT_NE(dry.out.find("\"destination\":\"" + stick("What_.mp3") + "\",\"line\":\"../What_.mp3\""),
              std::string::npos)
        << dry.out;
    // The dry run wrote no playlist into Lists.
    EXPECT_TRUE(fs::is_empty(stick("Lists")));

    const auto copied = copy(pass);
    EXPECT_EQ(copied.exit_code, 0) << copied.out;
    EXPECT_EQ(read_file(stick("What_.mp3")), "what");
    EXPECT_EQ(read_file(stick("a (2).mp3")), "another a");
    EXPECT_EQ(read_file(stick("Lists/mix.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n../What_.mp3\r\n../a.mp3\r\n../a (2).mp3\r\n");

    // "keep": the names as they are, on any target.
    const auto kept = copy({"all", "--names", "keep", "--target", stick(), music("What?.mp3")});
    EXPECT_EQ(kept.exit_code, 0);
    EXPECT_EQ(read_file(stick("What?.mp3")), "what");
}

TEST_F(CopyCommandTest, VerifyReadsTheCopiesBackAndUpdateReplacesABadOne) {
    const auto first = copy({"all", "--verify", "--target", stick(), music("a.mp3"), music("b.mp3")});
    EXPECT_EQ(first.exit_code, 0) << first.out;
    EXPECT_NE(first.out.find("\"verified\":2,\"mismatched\":[]"), std::string::npos) << first.out;

    // One byte of a copy goes bad on the medium; its size and time stay.
    const auto time = fs::last_write_time(stick("a.mp3"));
    std::string bytes = read_file(stick("a.mp3"));
    // Flipping bit 0x20 of the middle byte changes the content but not the length; with the time
    // restored, only reading the bytes back can find it.
    bytes[bytes.size() / 2] ^= 0x20;
    dir_.write("stick/a.mp3", bytes);
    fs::last_write_time(stick("a.mp3"), time);

    const auto found = copy({"all", "--verify", "--target", stick(), music("a.mp3"), music("b.mp3")});
    EXPECT_EQ(found.exit_code, 3);
    EXPECT_NE(found.out.find("\"verified\":1,\"mismatched\":[{\"source\":\"" + music("a.mp3") +
                             "\",\"destination\":\"" + stick("a.mp3") + "\"}]"),
              std::string::npos)
        << found.out;
    // The warning goes to stderr even with --json, while the mismatch itself is listed in the
    // report.
    EXPECT_NE(found.err.find("1 file differs from its source: the medium may be failing:"), std::string::npos);

    // Together with --verify, --update replaces the copy whose bytes differ although its size and
    // time match the source.
    const auto mended =
        copy({"all", "--verify", "--update", "--target", stick(), music("a.mp3"), music("b.mp3")});
    EXPECT_EQ(mended.exit_code, 0) << mended.out;
    EXPECT_NE(mended.out.find("\"replaced\":[{\"source\":\"" + music("a.mp3")), std::string::npos) << mended.out;
    EXPECT_NE(mended.out.find("\"verified\":2,\"mismatched\":[]"), std::string::npos) << mended.out;
    EXPECT_EQ(read_file(stick("a.mp3")), read_file(music("a.mp3")));
}

TEST_F(CopyCommandTest, NamesFromOutsideStayInsideTheTarget) {
    // Advanced copy's playlist name leads nowhere out of the target.
    for (const std::string& name : {std::string("../../x"), std::string("Lists/../../x.m3u"), stick("x.m3u")}) {
        const auto refused = copy({"advanced", "--target", stick(), "--layout", "tree", "--playlist", name, music("a.mp3")});
        EXPECT_EQ(refused.exit_code, 2) << name;
        EXPECT_NE(refused.err.find("The playlist name must name a file inside the target folder (no \"..\", not "
                                   "absolute): " + name),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.out, "") << name;
    }
    // Nothing was written in the target or above the temporary folder.
    EXPECT_TRUE(fs::is_empty(stick()));
    EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "x"));

    // A folder inside the target is made, and the lines lead back from it.
    const auto apart = copy({"advanced", "--target", stick(), "--layout", "tree", "--playlist", "Lists/mix.m3u",
                             music("a.mp3")});
    EXPECT_EQ(apart.exit_code, 0) << apart.err;
    // The tree layout keeps the song's whole source path under the target; substr(1) drops the
    // leading "/" of the absolute path to make it relative.
    const std::string tree = music("a.mp3").substr(1);
    EXPECT_EQ(read_file(stick("Lists/mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n../" + tree + "\r\n");
    EXPECT_TRUE(fs::exists(stick(tree)));

    // A backslash in a tag names folders, and is refused where "/" would be.
    dir_.write("Music/Pop/up.mp3", tagged_mp3("..\\..\\bs", "Rock\\.Live", 13));
    fs::remove_all(stick());
    // Rock is made beforehand, so the album's first folder is already there when the song is
    // placed in it.
    fs::create_directories(stick("Rock"));
    const auto by_artist = copy({"by-artist", "--target", stick(), music("up.mp3")});
    EXPECT_EQ(by_artist.exit_code, 0) << by_artist.err;
    EXPECT_TRUE(fs::exists(stick("up.mp3")));
    EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "bs"));
    EXPECT_NE(by_artist.out.find("\"error_list\":[\"" + music("up.mp3") + "\"]"), std::string::npos) << by_artist.out;
    const auto by_album = copy({"by-album", "--target", stick(), music("up.mp3")});
    EXPECT_TRUE(fs::exists(stick("Rock/_Live/up.mp3"))) << by_album.out;
    EXPECT_EQ(read_file(stick("playlist.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\nRock/_Live/up.mp3\r\n");
}

TEST_F(CopyCommandTest, FlacSongsGoIntoTheirAlbumsFolders) {
    using summary_fixtures::flac_file;
    const std::string audio(20'000, 'a');
    dir_.write("Music/Rips/01.flac", flac_file({"TITLE=One", "ALBUM=Blue Lines"}, 10, audio));
    dir_.write("Music/Rips/02.flac", flac_file({"TITLE=Two", "ALBUM=Blue Lines"}, 10, audio));
    // The second ALBUM comment is joined to the first with "; " to make the single folder name.
    dir_.write("Music/Rips/03.flac", flac_file({"TITLE=Three", "ALBUM=Mezzanine", "ALBUM=Deluxe"}, 10, audio));
    const std::string rips = (dir_ / "Music/Rips/").string();
    const auto run = copy({"by-album", "--target", stick(), rips + "01.flac", rips + "02.flac", rips + "03.flac"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(fs::exists(stick("Blue Lines/01.flac")));
    EXPECT_TRUE(fs::exists(stick("Blue Lines/02.flac")));
    EXPECT_TRUE(fs::exists(stick("Mezzanine; Deluxe/03.flac")));
    EXPECT_FALSE(fs::exists(stick("error.txt")));
}

TEST_F(CopyCommandTest, ANameWithALineBreakIsCopiedButLeftOutOfThePlaylist) {
    const std::string broken = dir_.write("Music/Pop/a\nb.mp3", "two lines").string();
    const std::string json_broken = (dir_ / "Music/Pop/a\\u000ab.mp3").string();
    const std::vector<std::vector<std::string>> calls = {
        {"with-playlist", "--target", stick(), "--playlist", stick("mix.m3u"), broken, music("b.mp3")},
        {"playlist-only", "--playlist", stick("mix.m3u"), broken, music("b.mp3")},
    };
    // The stick is not cleared between the two calls; each must leave the name out of its playlist
    // and say why.
    for (const auto& call : calls) {
        const auto run = copy(call);
        EXPECT_EQ(run.exit_code, 0) << call[0] << run.err;
        EXPECT_NE(run.out.find("\"left_out_of_playlist\":[\"" + json_broken + "\"]"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("1 file left out of the playlist (a line break in its name would split its line):"
                               "\\u000a" + json_broken + "\""),
                  std::string::npos)
            << run.out;
    }
    EXPECT_EQ(read_file(stick("a\nb.mp3")), "two lines");
    // The playlist left is the one playlist-only wrote, which copies nothing and so names the
    // source by its full path.
    EXPECT_EQ(read_file(stick("mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n" + music("b.mp3") + "\r\n");
}

// Copies that need more room than the target has are held back, as the
// window's "No" does, unless --copy-what-fits says to copy what fits.
TEST_F(CopyCommandTest, CopiesThatDoNotFitAreHeldBackOrWhatFitsIsCopied) {
    // The free space is read first so the sparse song can be sized just past it.
    const auto free = platform::free_space(stick());
    ASSERT_TRUE(free);
    // Sparse: it takes no room here, and it does not fit on the target.
    const std::string huge = dir_.write("Music/Pop/huge.mp3", "").string();
    // 1 << 30 bytes, one GiB, above the free space keeps the song too big even if the free space
    // grows a little meanwhile.
    fs::resize_file(huge, static_cast<std::uintmax_t>(*free) + (std::uintmax_t{1} << 30));
    // Without --copy-what-fits the run refuses before writing anything, even a.mp3, which would
    // fit on its own.
    const auto held = copy({"all", "--target", stick(), huge, music("a.mp3")});
    EXPECT_EQ(held.exit_code, 3);
    EXPECT_NE(held.err.find("the copies need "), std::string::npos) << held.err;
    EXPECT_NE(held.err.find("--copy-what-fits"), std::string::npos) << held.err;
    EXPECT_TRUE(fs::is_empty(stick())) << "nothing written";

    // The playlist names only what fits.
    const auto fits = copy({"with-playlist", "--copy-what-fits", "--target", stick(), "--playlist", stick("mix.m3u"),
                            huge, music("a.mp3")});
    // Copying what fits still exits 3; the big song is listed under left_out, not failed, and is
    // left out of the playlist.
    EXPECT_EQ(fits.exit_code, 3) << "one song did not arrive";
    EXPECT_NE(fits.out.find(R"("failed":[],"damaged":[],"left_out":[")" + huge + R"("])"), std::string::npos)
        << fits.out;
    EXPECT_NE(fits.out.find("1 file did not fit on the target and was left out:\\u000a" + huge), std::string::npos)
        << fits.out;
    EXPECT_EQ(read_file(stick("a.mp3")), read_file(music("a.mp3")));
    EXPECT_EQ(read_file(stick("mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\na.mp3\r\n");
}

}  // namespace

// Ctrl-C (or SIGTERM) in the middle of a copy breaks it like the window's
// cancel place: no partial or temporary file stays, the report is printed,
// and the exit code says the copy is incomplete.
TEST(CopyCommandSignals, AnInterruptBreaksTheCopyCleanly) {
    testing_support::TempDir dir;
    // A thousand files of 128 KiB, 131072 bytes each, give the signal time to arrive while the
    // pass is still going.
    constexpr int files = 1000;
    const std::string bytes(128 * 1024, 'x');
    std::vector<std::string> args{"copy", "all", "--json", "--target", (dir / "stick").string()};
    for (int i = 0; i < files; ++i) args.push_back(dir.write("Music/" + std::to_string(i) + ".mp3", bytes).string());
    fs::create_directory(dir / "stick");

    // Each signal gets a fresh stick, so the second pass cannot count files the first one left.
    for (const int signal : {SIGINT, SIGTERM}) {
        fs::remove_all(dir / "stick");
        fs::create_directory(dir / "stick");
        testing_support::BackgroundOptions options;
        // The report is written to report.json, removed first so a report left by the SIGINT pass
        // is not read for SIGTERM.
        options.output = dir / "report.json";
        fs::remove(options.output);
        testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args, options);
        // Once the first copy is there, the handler is in place and the pass is under way.
        while (fs::is_empty(dir / "stick") && program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(program.pid(), signal);
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(30)));
        // An interrupted copy exits 3 and puts an entry with the reason "break" in the report, so
        // the report is printed even when the pass is broken.
        EXPECT_EQ(program.exit_code(), 3) << signal;
        const std::string report = read_file(options.output);
        EXPECT_NE(report.find("\"reason\":\"break\""), std::string::npos) << report;
        int copied = 0;
        for (const auto& entry : fs::directory_iterator(dir / "stick")) {
            if (entry.path().filename() == ".trackferry") continue;  // the record of what was made
            // Every song left has its full size, so no partial copy stays under a song's name;
            // fewer than all of them shows the signal came before the end.
            EXPECT_EQ(fs::file_size(entry.path()), bytes.size()) << entry.path();
            ++copied;
        }
        EXPECT_LT(copied, files);
    }
}

TEST(CopyCommandSignals, ARunAfterAKilledOneFinishesTheCopy) {
    testing_support::TempDir dir;
    constexpr int files = 300;
    const std::string bytes(128 * 1024, 'k');
    const fs::path stick = dir / "stick";
    std::vector<std::string> args{"copy", "with-playlist", "--json", "--target", stick.string(), "--playlist",
                                  (stick / "mix.m3u").string()};
    for (int i = 0; i < files; ++i) args.push_back(dir.write("Music/" + std::to_string(i) + ".mp3", bytes).string());
    fs::create_directory(stick);
    {
        testing_support::BackgroundOptions options;
        options.output = dir / "killed.json";
        testing_support::BackgroundProgram program(testing_support::built_program("trackferry"), args, options);
        // Waiting for three entries lets a few copies finish before the kill; SIGKILL cannot be
        // caught, so, unlike the test above, the program gets no chance to clean up.
        while (std::distance(fs::directory_iterator(stick), fs::directory_iterator()) < 3 && program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(program.pid(), SIGKILL);
        ASSERT_TRUE(program.wait_for_exit(std::chrono::seconds(30)));
    }
    // The same arguments again, run to its end; it must finish what the killed run left and exit
    // 0.
    const auto again = testing_support::run_program(testing_support::built_program("trackferry"), args, dir.path());
    EXPECT_EQ(again.exit_code, 0) << again.out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(stick)) {
        names.push_back(entry.path().filename());
        if (entry.path().extension() == ".mp3") {
            EXPECT_EQ(fs::file_size(entry.path()), bytes.size()) << entry.path();
        }
    }
    // Every song once, nothing beside, no temporary file, the playlist complete, and the record.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(files) + 2);
    // The playlist is read with the stick as its base so its lines resolve; it must name all 300
    // songs although the first pass was cut short.
    EXPECT_EQ(playlists::read_m3u_text(read_file(stick / "mix.m3u"), stick).entries.size(),
              static_cast<std::size_t>(files));
}
