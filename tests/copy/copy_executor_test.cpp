// Plans carried out on real folders: what lands where, what is never
// replaced, and what the user is shown.
#include "copy/copy_executor.h"

#include <gtest/gtest.h>

#include "copy/copy_end.h"
#include "copy/copy_passes.h"
#include "copy/space_needed.h"
#include "fake_seams.h"
#include "platform/file_copy.h"
#include "playlists/m3u_reader.h"
#include "tags/id3v2_tag.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using copy::EntryOutcome;
using playlists::WrittenFormat;
using testing_support::read_file;

// Stands in for the progress window. It records each counter shown as "position:total" and can ask
// for a stop partway through a copy, the way the user's break click would.
class RecordingDisplay : public copy::CopyDisplay {
public:
    // One "position:total" string per counter call, in call order. Tests compare the whole list to
    // see which entries were started.
    std::vector<std::string> counters;
    int progress_calls = 0;
    int break_after = -1;  // progress calls before the user breaks; -1: never
    bool flushing = false;

    // Called once per entry as it begins. In the six-entry tag copy this yields "1:6" up to "6:6",
    // and a pass stopped during the second entry shows only "1:3", "2:3".
    void show_counter(std::size_t position, std::size_t total) override {
        counters.push_back(std::to_string(position) + ":" + std::to_string(total));
    }
    // Its token is handed to carry_out by run(), so a stop requested here is what the executor
    // sees. Once requested, a stop stays requested for any later run in the same test.
    std::stop_source stop;

    // With break_after = 3, calls one to three pass and the fourth asks for the stop. With
    // break_after = 0, the very first call asks. The check on break_after >= 0 keeps the -1
    // default from ever stopping.
    void show_progress(std::int64_t, std::int64_t) override {
        if (++progress_calls > break_after && break_after >= 0) stop.request_stop();
    }
    void show_verify_counter(std::size_t, std::size_t) override {}
    void show_convert_counter(std::size_t, std::size_t) override {}
    void show_measure_counter(std::size_t, std::size_t) override {}
    // Set when the executor reports that it is flushing to the target. The first test expects it
    // to be set after a normal pass.
    void show_flushing() override { flushing = true; }
};

class CopyExecutorTest : public testing::Test {
protected:
    // Every test starts with an empty "stick" folder in the target, six songs under Music/Pop and
    // Music/Rock whose contents are "audio of " plus their relative name, and album art in Pop
    // under the mixed-case name folder.JPG.
    CopyExecutorTest() {
        fs::create_directory(stick());
        for (const char* name :
             {"Pop/a.mp3", "Pop/b.mp3", "Rock/c.mp3", "Rock/d.mp3", "Rock/e.mp3", "Rock/f.mp3"})
            music_.write(std::string("Music/") + name, std::string("audio of ") + name);
        music_.write("Music/Pop/folder.JPG", "front");
    }

    // Absolute path of a song under the music folder. The file need not exist, which lets tests
    // list songs that are gone.
    std::string source(const char* name) const { return (music_ / "Music" / name).string(); }
    std::string stick() const { return (target_ / "stick").string(); }
    // Path below the stick folder, used both to lay down files beforehand and to check what the
    // pass left.
    fs::path at(const char* relative) const { return fs::path(stick()) / relative; }

    // The files the playlist's lines name, as the program's own reader finds them.
    std::vector<std::string> read_back(const fs::path& playlist) const {
        // The reader resolves each line against the playlist's folder, so relative lines like
        // "../a (2).mp3" come back as full paths.
        return playlists::read_m3u_text(read_file(playlist), playlist.parent_path()).entries;
    }
    // Canonical form matches what the reader returns. std::filesystem::canonical throws if the
    // file is missing, so a wrong expectation fails loudly rather than comparing unequal.
    std::string found(const std::string& relative) const {
        return fs::canonical(fs::path(stick()) / relative).string();
    }
    // What each playlist line opens, read from the playlist's own folder.
    std::vector<std::string> songs_behind(const fs::path& playlist) const {
        std::vector<std::string> songs;
        // Compares contents, not paths: a line that opens a different file kept under a song's
        // name shows up as the wrong text.
        for (const std::string& entry : read_back(playlist)) songs.push_back(read_file(entry));
        return songs;
    }

    // Every pass in these tests shares display_ and its stop source.
    copy::CopyReport run(const copy::CopyPlan& plan) { return copy::carry_out(plan, display_, display_.stop.get_token()); }
    // Only the overwrite flag comes from the fixture, so a test sets overwrite_ before it builds
    // the plan.
    devices::TargetRules rules() const { return {.overwrite = overwrite_}; }

    testing_support::TempDir music_;
    testing_support::TempDir target_;
    testing_support::ScriptedDialogs dialogs_;
    RecordingDisplay display_;
    bool overwrite_ = false;
};

// Tags given with backslashes become nested folders. A folder that cannot be made, or that would
// lie above the target, puts the song in the root and lists it in error.txt. A forward slash
// inside a tag becomes an underscore.
TEST_F(CopyExecutorTest, TagFoldersMadeFailedNestedAndEmpty) {
    // AC is there already, so "AC\\DC" needs only DC made inside it. "Missing\\Sub" needs two new
    // levels and fails.
    fs::create_directory(at("AC"));
    const copy::ListSnapshot list{{source("Pop/a.mp3"), source("Pop/b.mp3"), source("Rock/c.mp3"),
                                   source("Rock/d.mp3"), source("Rock/e.mp3"), source("Rock/f.mp3")},
                                  {}};
    const auto plan = copy::plan_tag_copy(
        list, stick(), {"Pop", "AC\\DC", "Missing\\Sub", "", "..\\..\\x", "AC/DC"}, rules());
    const auto report = run(plan);

    EXPECT_EQ(read_file(at("Pop/a.mp3")), "audio of Pop/a.mp3");
    EXPECT_TRUE(fs::exists(at("AC/DC/b.mp3")));
    // Missing\Sub could not be made, so c goes to the root. d had an empty tag, so the root is
    // simply where it belongs, and it is not listed as an error.
    EXPECT_TRUE(fs::exists(at("c.mp3")));  // its folder could not be made
    EXPECT_TRUE(fs::exists(at("d.mp3")));
    EXPECT_TRUE(fs::exists(at("e.mp3")));  // its folder would lie outside
    EXPECT_FALSE(fs::exists(target_.path().parent_path() / "x"));
    // "AC/DC" as a tag is one folder name, so its slash becomes an underscore instead of nesting.
    EXPECT_TRUE(fs::exists(at("AC_DC/f.mp3")));
    // The album art lands once in Pop under the name Folder.jpg, whatever case the source used.
    EXPECT_EQ(read_file(at("Pop/Folder.jpg")), "front");
    // Lines use forward slashes and CRLF, in list order, including the songs that fell back to the
    // root.
    EXPECT_EQ(read_file(at("playlist.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\nPop/a.mp3\r\nAC/DC/b.mp3\r\n"
              "c.mp3\r\nd.mp3\r\ne.mp3\r\nAC_DC/f.mp3\r\n");
    EXPECT_EQ(read_back(at("playlist.m3u")),
              (std::vector<std::string>{found("Pop/a.mp3"), found("AC/DC/b.mp3"), found("c.mp3"),
                                        found("d.mp3"), found("e.mp3"), found("AC_DC/f.mp3")}));
    // Only the two songs whose folder failed are listed, each followed by CRLF. The empty tag of d
    // does not count.
    EXPECT_EQ(read_file(at("error.txt")), source("Rock/c.mp3") + "\r\n" + source("Rock/e.mp3") + "\r\n");
    EXPECT_EQ(report.error_list.size(), 2u);
    EXPECT_EQ(display_.counters, (std::vector<std::string>{"1:6", "2:6", "3:6", "4:6", "5:6", "6:6"}));
    EXPECT_TRUE(display_.flushing);
    EXPECT_EQ(report.playlist, at("playlist.m3u").string());
    // carry_out itself shows no dialog; messages are left to show_copy_end.
    EXPECT_TRUE(dialogs_.shown.empty());

    // A second run reuses the folders and keeps every file that is there.
    music_.write("Music/Pop/a.mp3", "changed");
    // Although the source now holds different bytes, the existing copy is kept and reported as
    // Exists, with no numbered copy made beside it.
    const auto again = run(plan);
    EXPECT_EQ(read_file(at("Pop/a.mp3")), "audio of Pop/a.mp3");
    EXPECT_EQ(again.entries[0].outcome, EntryOutcome::Exists);
    EXPECT_FALSE(fs::exists(at("Pop/a (2).mp3")));
}

// With overwrite set, an existing file of the same name is not replaced: the copy gets " (2)"
// before the extension.
TEST_F(CopyExecutorTest, OverwriteOptionCopiesBesideWhatIsThere) {
    target_.write("stick/a.mp3", "older");
    const copy::ListSnapshot list{{source("Pop/a.mp3"), source("Pop/a.mp3")}, {}};
    overwrite_ = true;
    // a.mp3 holds "older", so the first entry is copied to a (2).mp3. The second listing of the
    // same source takes that destination with the reason "listed before" and makes no a (3).mp3.
    const auto report = run(copy::plan_copy_all(list, stick(), rules()));
    EXPECT_EQ(read_file(at("a.mp3")), "older");
    EXPECT_EQ(read_file(at("a (2).mp3")), "audio of Pop/a.mp3");
    // Listed twice, copied once.
    EXPECT_EQ(report.entries[1].destination, at("a (2).mp3").string());
    EXPECT_EQ(report.entries[1].reason, "listed before");
    EXPECT_FALSE(fs::exists(at("a (3).mp3")));
    // Album art went beside the copies once, under the name the program writes.
    EXPECT_EQ(read_file(at("Folder.jpg")), "front");
    EXPECT_FALSE(fs::exists(at("folder.JPG")));
}

// An art file already in the folder under any letter case blocks the write. On a case-sensitive
// file system Folder.jpg would otherwise sit beside FOLDER.jpg.
TEST_F(CopyExecutorTest, AlbumArtAlreadyThereInAnyCaseStays) {
    target_.write("stick/FOLDER.jpg", "mine");
    run(copy::plan_copy_all({{source("Pop/a.mp3")}, {}}, stick(), rules()));
    EXPECT_EQ(read_file(at("FOLDER.jpg")), "mine");
    EXPECT_FALSE(fs::exists(at("Folder.jpg")));
}

TEST_F(CopyExecutorTest, BreakStopsTheCopiesAndThePlaylistNamesWhatIsThere) {
    // Three chunks long, so its copy calls show_progress several times and the stop arrives while
    // it is under way.
    music_.write_sized("Music/Rock/big.mp3", 3 * platform::copy_chunk_size);
    const copy::ListSnapshot list{{source("Pop/a.mp3"), source("Rock/big.mp3"), source("Rock/c.mp3")}, {}};
    display_.break_after = 3;  // a's start and end, big's start: then a click lands
    const auto report = run(copy::plan_playlist_pass(list, stick(), {at("mix").string(), WrittenFormat::M3u},
                                                     false, nullptr, rules()));
    EXPECT_TRUE(report.broken);
    EXPECT_TRUE(fs::exists(at("a.mp3")));
    // The part copied before the stop is not left under the song's name, and c is never started,
    // so it is reported as Cancelled.
    EXPECT_FALSE(fs::exists(at("big.mp3")));
    EXPECT_FALSE(fs::exists(at("c.mp3")));
    EXPECT_EQ(report.entries[2].outcome, EntryOutcome::Cancelled);
    // The playlist is still written after the stop and names only a, the one copy on the target.
    EXPECT_EQ(read_file(at("mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\na.mp3\r\n");
    EXPECT_EQ(display_.counters, (std::vector<std::string>{"1:3", "2:3"}));
}

// Written after the copies, a playlist names each entry whose copy is on the
// target then, in list order: not a song that is gone, nor a different file
// kept under a song's name; an entry listed again as its first listing.
TEST_F(CopyExecutorTest, ThePlaylistNamesOnlyTheCopiesThatAreThere) {
    // Same bytes and same time as the source, so b is taken as already there (Exists).
    fs::copy_file(source("Pop/b.mp3"), at("b.mp3"));
    fs::last_write_time(at("b.mp3"), fs::last_write_time(source("Pop/b.mp3")));
    // Same name as the source c but other bytes. It stays as Differs, and the playlist leaves c
    // out because the line would open the wrong song.
    target_.write("stick/c.mp3", "another c");
    const std::string gone = source("Pop/gone.mp3");
    const copy::ListSnapshot list{
        {source("Pop/a.mp3"), gone, source("Pop/b.mp3"), source("Rock/c.mp3"), gone, source("Pop/a.mp3")},
        {}};
    const auto report = run(copy::plan_playlist_pass(list, stick(), {at("mix").string(), WrittenFormat::M3u},
                                                     false, nullptr, rules()));
    ASSERT_EQ(report.entries.size(), 6u);
    EXPECT_EQ(report.entries[1].outcome, EntryOutcome::Failed);
    EXPECT_EQ(report.entries[2].outcome, EntryOutcome::Exists);
    EXPECT_EQ(report.entries[3].outcome, EntryOutcome::Differs);
    // Of six entries, a is named, the gone song twice not at all, b as found, c left out, and the
    // second a as its first listing.
    EXPECT_EQ(read_file(at("mix.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\na.mp3\r\nb.mp3\r\na.mp3\r\n");
    EXPECT_EQ(report.playlist, at("mix.m3u").string());
}

// Hidden part files left by a killed pass, in the root and in a tag folder, are removed before the
// copy, including a part file that matches no song in this list.
TEST_F(CopyExecutorTest, APassFirstRemovesWhatAKilledPassLeftInItsFolders) {
    target_.write("stick/.a.mp3.trackferry-part", "half of a");
    target_.write("stick/Pop/.other.mp3.trackferry-part", "half of another");
    const copy::ListSnapshot list{{source("Pop/a.mp3")}, {}};
    const auto report = run(copy::plan_tag_copy(list, stick(), {"Pop"}, rules()));
    ASSERT_EQ(report.entries.at(0).outcome, EntryOutcome::Copied);
    EXPECT_EQ(read_file(at("Pop/a.mp3")), "audio of Pop/a.mp3");
    EXPECT_FALSE(fs::exists(at(".a.mp3.trackferry-part")));
    EXPECT_FALSE(fs::exists(at("Pop/.other.mp3.trackferry-part")));
}

TEST_F(CopyExecutorTest, APlaylistThatCannotBeCreatedStopsBeforeAnything) {
    const copy::ListSnapshot list{{source("Pop/a.mp3")}, {}};
    // The target folder does not exist, so the playlist cannot be created. The run throws
    // std::system_error before any copy, and no target folder is made.
    const auto plan = copy::plan_tag_copy(list, (target_ / "gone").string(), {"Pop"}, rules());
    EXPECT_THROW(run(plan), std::system_error);
    EXPECT_FALSE(fs::exists(target_ / "gone"));

    // Advanced copy goes on without its playlist, and says why at the end.
    target_.write("stick/sub", "a file where the playlist's folder must go");
    const auto advanced = copy::plan_advanced_copy(
        list, {stick(), "sub/list.m3u", false, copy::AdvancedLayout::Flat}, {}, rules());
    const auto report = run(advanced);
    // An empty optional means no playlist was written.
    EXPECT_FALSE(report.playlist);
    EXPECT_EQ(report.playlist_error, at("sub/list.m3u").string() + ": Not a directory");
    EXPECT_TRUE(fs::exists(at("a.mp3")));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(CopyExecutorTest, KeepStructureBuildsTheChainOfFoldersAndThePlaylistInANewTarget) {
    const copy::ListSnapshot list{{source("Rock/c.mp3")}, {}};
    // The target "new" does not exist yet. KeepStructure recreates the source's folder chain
    // inside it, and the playlist is written in the new target.
    const auto report = run(copy::plan_advanced_copy(
        list, {at("new").string(), "list.m3u", true, copy::AdvancedLayout::KeepStructure}, {}, rules()));
    // The expected copy path is the source's full path without its leading slash, with the file
    // named as given here.
    const std::string relative = source("Rock/1_c.mp3").substr(1);
    EXPECT_TRUE(fs::exists(at("new") / relative));
    EXPECT_EQ(read_file(at("new/list.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n" + relative + "\r\n");
    EXPECT_EQ(report.playlist_error, "");
}

TEST_F(CopyExecutorTest, APlaylistInAFolderOfTheTargetPointsBackAtTheCopies) {
    const copy::ListSnapshot list{{source("Pop/a.mp3"), source("Rock/c.mp3")}, {}};
    // The playlist lies two folders below the target, so each line climbs back with "../../"
    // before the kept source path.
    const auto report = run(copy::plan_advanced_copy(
        list, {at("new").string(), "Lists/2024/mix.m3u", false, copy::AdvancedLayout::KeepStructure}, {},
        rules()));
    const std::string pop = source("Pop/a.mp3").substr(1);
    const std::string rock = source("Rock/c.mp3").substr(1);
    EXPECT_EQ(
        read_file(at("new/Lists/2024/mix.m3u")),
        "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n../../" + pop + "\r\n../../" + rock + "\r\n");
    // Read back from the playlist's own folder, both lines resolve to the copies in the new
    // target.
    EXPECT_EQ(read_back(at("new/Lists/2024/mix.m3u")),
              (std::vector<std::string>{found("new/" + pop), found("new/" + rock)}));
    EXPECT_EQ(report.playlist_error, "");
}

TEST_F(CopyExecutorTest, ALineBreakInANameLeavesItOutOfThePlaylistOnly) {
    // Names holding a newline or a carriage return are still copied, but a playlist line cannot
    // hold them, so they are left out of it and reported.
    const copy::ListSnapshot list{{music_.write("Music/a\nb.mp3", "two lines").string(), source("Pop/a.mp3"),
                                   music_.write("Music/c\r.mp3", "carriage").string()},
                                  {}};
    const auto report = run(copy::plan_playlist_pass(list, stick(), {at("mix").string(), WrittenFormat::M3u},
                                                     false, nullptr, rules()));
    EXPECT_EQ(read_file(at("a\nb.mp3")), "two lines");
    EXPECT_EQ(read_file(at("c\r.mp3")), "carriage");
    EXPECT_EQ(read_file(at("mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\na.mp3\r\n");
    EXPECT_EQ(report.left_out_of_playlist, (std::vector<std::string>{list.entries[0], list.entries[2]}));
    // The text gives the count, a reason, then each left-out path, separated by CRLF, with no CRLF
    // after the last.
    EXPECT_EQ(copy::left_out_text(report.left_out_of_playlist),
              "2 file left out of the playlist (a line break in its name would split its line):\r\n" +
                  list.entries[0] + "\r\n" + list.entries[2]);
    EXPECT_TRUE(dialogs_.shown.empty());

    // A playlist alone leaves it out all the same.
    const auto alone =
        run(copy::plan_playlist_pass(list, "", {at("only").string(), WrittenFormat::Wpl}, true, nullptr, {}));
    EXPECT_EQ(alone.left_out_of_playlist, (std::vector<std::string>{list.entries[0], list.entries[2]}));
    const std::string wpl = read_file(at("only.wpl"));
    EXPECT_NE(wpl.find("<media src=\"" + list.entries[1] + "\"/>\r\n        </seq>"), std::string::npos)
        << wpl;
    // No trace of the name holding "\nb.mp3" appears anywhere in the WPL.
    EXPECT_EQ(wpl.find("b.mp3"), std::string::npos) << wpl;
}

TEST_F(CopyExecutorTest, PlaylistAloneIsOfferedToTheRecentListOnceWritten) {
    const copy::ListSnapshot list{{source("Pop/a.mp3"), source("Pop/b.mp3")}, {}};
    const fs::path playlist = target_ / "mix.wpl";
    const auto plan =
        copy::plan_playlist_pass(list, "", {playlist.string(), WrittenFormat::Wpl}, true, nullptr, {});
    // recent_playlist yields the path only when the report shows the playlist was written. An
    // empty report gives nullopt.
    EXPECT_EQ(copy::recent_playlist(plan.playlist, run(plan)), playlist.string());
    // Not written: not offered.
    EXPECT_EQ(copy::recent_playlist(plan.playlist, copy::CopyReport{}), std::nullopt);
    EXPECT_NE(read_file(playlist).find("<media src=\"" + source("Pop/b.mp3") + "\"/>\r\n"),
              std::string::npos);
    // A playlist-only pass copies nothing, so the stick stays empty.
    EXPECT_TRUE(fs::is_empty(stick()));
}

TEST_F(CopyExecutorTest, FailedCopiesAreToldTheUser) {
    const copy::ListSnapshot list{{source("Pop/gone.mp3"), source("Pop/a.mp3")}, {}};
    const auto report = run(copy::plan_copy_all(list, stick(), rules()));
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Failed);
    // Each failed entry is listed as its source, a colon, and the reason recorded in the report.
    EXPECT_EQ(copy::failures_text(report),
              "1 file could not be copied:\r\n" + source("Pop/gone.mp3") + ": no such file");
    // A missing source is a failed copy, not a sign that the target is short of room.
    EXPECT_FALSE(report.short_of_space);  // no space message for a missing source
}

TEST_F(CopyExecutorTest, CopiesForADeviceCarryNewTagsAndAreVerifiedAgainstThem) {
    using namespace std::string_literals;
    // A 2.4 tag with a title, then audio whose bytes differ along the file.
    const std::string tag = "ID3\x04\0\0\0\0\0\x0F" "TIT2\0\0\0\x05\0\0\0Song"s;
    std::string audio(5000, '\0');
    for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<char>(i * 7 + i / 251);
    const fs::path song = music_.write("Music/song.mp3", tag + audio);
    const copy::ListSnapshot list{{song.string(), source("Pop/gone.mp3")}, {}};
    devices::TargetRules car = rules();
    car.copy_tags = tags::CopyTags{tags::TagForm::Id3v23WithId3v1, {}};
    copy::CopyPlan plan = copy::plan_copy_all(list, stick(), car);
    // With verify on, each copy is read back and checked against what the pass meant to write: the
    // rewritten tags, not the source bytes.
    plan.verify = true;

    const auto report = run(plan);
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Copied);
    // The missing source fails with "no such file" while the other copy still goes through and is
    // verified.
    EXPECT_EQ(report.entries[1].outcome, EntryOutcome::Failed);
    EXPECT_EQ(report.entries[1].reason, "no such file");
    EXPECT_EQ(report.verify.verified, 1u);
    EXPECT_TRUE(report.verify.mismatched.empty() && report.verify.failed.empty());
    // Version 2.3 at the head, the audio as it is, an ID3v1 tag made from the title at the end.
    const std::string copied = read_file(at("song.mp3"));
    tags::TID3v2Tag head;
    ASSERT_EQ(head.ReadFromBytes(copied), tags::TagResult::Success);
    EXPECT_EQ(head.Version, 3);
    EXPECT_EQ(head.Title(), u"Song");
    // Size check: the 2.3 tag as parsed, then the audio unchanged, then a 128-byte ID3v1 block at
    // the end.
    ASSERT_EQ(copied.size(), head.TagSize + audio.size() + 128);
    EXPECT_EQ(copied.substr(head.TagSize, audio.size()), audio);
    // The ID3v1 block starts with "TAG" and then the title "Song".
    EXPECT_EQ(copied.substr(copied.size() - 128, 7), "TAGSong");
    // The source keeps its 2.4 tag; only the copy was rewritten.
    EXPECT_EQ(read_file(song), tag + audio);

    // A byte of the copy's audio lost on the stick: found, and with "replace
    // changed files" made again.
    const std::size_t at_audio = head.TagSize + 1000;
    std::string damaged = copied;
    damaged[at_audio] ^= 1;
    target_.write("stick/song.mp3", damaged);
    fs::last_write_time(at("song.mp3"), fs::last_write_time(song));
    // The planner takes the damaged copy as there (Exists), so nothing is counted as verified and
    // the mismatch is reported with the copy's path.
    const auto found = run(plan);
    EXPECT_EQ(found.entries[0].outcome, EntryOutcome::Exists);
    EXPECT_EQ(found.verify.verified, 0u);
    ASSERT_EQ(found.verify.mismatched.size(), 1u);
    EXPECT_EQ(found.verify.mismatched[0].destination, at("song.mp3").string());

    plan.rules.replace_changed = true;
    // With replace_changed, the next pass replaces the file, its verification passes, and the
    // result equals the first good copy byte for byte.
    const auto replaced = run(plan);
    EXPECT_EQ(replaced.entries[0].outcome, EntryOutcome::Replaced);
    EXPECT_EQ(replaced.verify.verified, 1u);
    EXPECT_TRUE(replaced.verify.mismatched.empty());
    EXPECT_EQ(read_file(at("song.mp3")), copied);
}

TEST_F(CopyExecutorTest, AFileLargerThanTheFreeSpaceIsAnnouncedBeforeTheEnd) {
    const auto free = platform::free_space(stick());
    ASSERT_TRUE(free);
    // Sparse: it takes no room, and the break at its first progress call copies nothing of it.
    const fs::path huge = music_.write("huge.mp3", "");
    // One GiB more than the stick's free room, so the size alone flags it short of space even
    // though nothing of it is written.
    fs::resize_file(huge, static_cast<std::uintmax_t>(*free) + (std::uintmax_t{1} << 30));
    // The first progress call stops the pass, so only the space check before it matters.
    display_.break_after = 0;
    const auto report = run(copy::plan_copy_all({{huge.string()}, {}}, stick(), rules()));
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Cancelled);
    EXPECT_FALSE(fs::exists(at("huge.mp3")));
    // The same fact for every later file: told once, in the end box.
    EXPECT_TRUE(report.short_of_space);
    copy::show_copy_end(report, dialogs_, target_.path());
    // The end box holds the break heading and the space message once, not once per later file.
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"Break copy\r\n\r\n" + std::string(copy::not_enough_space_text)});
}

TEST_F(CopyExecutorTest, NoSongLostToANameClashAndEveryLineOpensItsSong) {
    const std::string intro_a = music_.write("Music/A/01 Intro.mp3", "intro of A").string();
    const std::string intro_b = music_.write("Music/B/01 Intro.mp3", "intro of B").string();
    target_.write("stick/a.mp3", "older");
    // Two different songs share the file name "01 Intro.mp3", intro_a is listed twice, and a.mp3
    // on the stick holds other bytes.
    const copy::ListSnapshot list{{intro_a, intro_b, intro_a, source("Pop/a.mp3")}, {}};
    const fs::path playlist = at("Playlists/mix.m3u");
    fs::create_directory(playlist.parent_path());
    const copy::PlaylistChoice choice{playlist.string(), WrittenFormat::M3u};

    // As it is: the other file there stays (and is told); no line names it, as it is not the song.
    auto report = run(copy::plan_playlist_pass(list, stick(), choice, false, nullptr, rules()));
    // B's intro takes "01 Intro (2).mp3", the repeated A reuses A's copy, and Pop/a is left out
    // because the file under its name is not it.
    EXPECT_EQ(songs_behind(playlist), (std::vector<std::string>{"intro of A", "intro of B", "intro of A"}));
    EXPECT_EQ(read_file(at("01 Intro (2).mp3")), "intro of B");
    EXPECT_EQ(report.entries[3].outcome, EntryOutcome::Differs);
    EXPECT_FALSE(fs::exists(at("01 Intro (3).mp3")));

    // With the overwrite option the copy goes beside, and the line follows it.
    overwrite_ = true;
    // With the earlier intros gone, this pass makes them again under the same two names.
    fs::remove(at("01 Intro.mp3"));
    fs::remove(at("01 Intro (2).mp3"));
    report = run(copy::plan_playlist_pass(list, stick(), choice, false, nullptr, rules()));
    EXPECT_EQ(songs_behind(playlist),
              (std::vector<std::string>{"intro of A", "intro of B", "intro of A", "audio of Pop/a.mp3"}));
    EXPECT_EQ(read_file(at("a.mp3")), "older");
    // a.mp3 is kept, the copy goes to a (2).mp3, and the playlist in Playlists names it with
    // "../".
    EXPECT_TRUE(read_file(playlist).ends_with("\r\n../a (2).mp3\r\n")) << read_file(playlist);
}

TEST_F(CopyExecutorTest, SongsWhoseFolderFailedMeetInTheTargetUnderTwoNames) {
    const std::string intro_a = music_.write("Music/A/01 Intro.mp3", "intro of A").string();
    const std::string intro_b = music_.write("Music/B/01 Intro.mp3", "intro of B").string();
    // Both tag folders are nested under a missing folder, so both songs fall back to the root,
    // where the second is renamed to avoid the clash.
    const auto report =
        run(copy::plan_tag_copy({{intro_a, intro_b}, {}}, stick(), {"Gone\\A", "Gone\\B"}, rules()));
    EXPECT_EQ(songs_behind(at("playlist.m3u")), (std::vector<std::string>{"intro of A", "intro of B"}));
    EXPECT_EQ(report.entries[1].destination, at("01 Intro (2).mp3").string());
    // Both sources are listed in error.txt because neither reached its folder.
    EXPECT_EQ(read_file(at("error.txt")), intro_a + "\r\n" + intro_b + "\r\n");
}

TEST_F(CopyExecutorTest, OnAStickEveryNameIsOneItHolds) {
    const std::string what = music_.write("Music/What?.mp3", "what").string();
    const std::string colon = music_.write("Music/Colon: The Sequel.mp3", "colon").string();
    // The file system is asked through a seam, so this ordinary folder counts as a stick.
    const auto as_stick = [](const fs::path&) { return std::string("vfat"); };
    const devices::TargetRules rules =
        devices::target_rules(devices::NamesChoice::Auto, stick(), false, as_stick);
    const auto report =
        run(copy::plan_tag_copy({{what, colon}, {}}, stick(), {"Live: Part 1?", "AC/DC"}, rules));
    EXPECT_EQ(read_file(at("Live_ Part 1_/What_.mp3")), "what");
    EXPECT_EQ(read_file(at("AC_DC/Colon_ The Sequel.mp3")), "colon");
    EXPECT_EQ(songs_behind(at("playlist.m3u")), (std::vector<std::string>{"what", "colon"}));
    // Renaming is not an error; nothing goes to error.txt.
    EXPECT_TRUE(report.error_list.empty());

    // "keep" leaves the names as they are, on any target.
    EXPECT_FALSE(devices::target_rules(devices::NamesChoice::Keep, stick(), false, as_stick).device_names);
    // Auto turns device names on only for the file systems the rules pick; ext4 is not one of
    // them.
    EXPECT_FALSE(devices::target_rules(devices::NamesChoice::Auto, stick(), false, [](const fs::path&) {
                     return std::string("ext4");
                 }).device_names);
}

TEST_F(CopyExecutorTest, AlreadyThereMeansTheSameFileAtTheTimePrecisionOfTheTarget) {
    using namespace std::chrono_literals;
    using copy::PlannedAction;
    // Copies made before: the same bytes, their times kept 1 s and 3 s off the source's.
    for (const auto& [name, off] : {std::pair{"a.mp3", 1s}, std::pair{"b.mp3", 3s}}) {
        const fs::path copy = target_.write(std::string("stick/") + name, "audio of Pop/" + std::string(name));
        fs::last_write_time(copy, fs::last_write_time(source((std::string("Pop/") + name).c_str())) + off);
    }
    const copy::ListSnapshot list{{source("Pop/a.mp3"), source("Pop/b.mp3")}, {}};
    const struct {
        const char* file_system;
        PlannedAction a, b;
    } cases[] = {
        {"vfat", PlannedAction::AlreadyThere, PlannedAction::Differs},  // FAT keeps 2 seconds
        {"ext4", PlannedAction::Differs, PlannedAction::Differs},
    };
    // Same bytes in every case; only the time precision of the file system decides. A 1 s offset
    // falls within FAT's 2 s and counts as AlreadyThere, 3 s does not, and on ext4 any offset
    // differs.
    for (const auto& c : cases) {
        const auto rules = devices::target_rules(devices::NamesChoice::Keep, stick(), false,
                                                 [&](const fs::path&) { return std::string(c.file_system); });
        const auto plan = copy::plan_copy_all(list, stick(), rules);
        EXPECT_EQ(plan.entries[0].action, c.a) << c.file_system;
        EXPECT_EQ(plan.entries[1].action, c.b) << c.file_system;
    }

    // Asked to, a pass replaces the different files; the next one finds them there.
    devices::TargetRules replacing = rules();
    replacing.replace_changed = true;
    // The fixture's seam is not used here, so the test folder's own file system decides, and both
    // copies differ.
    const auto report = run(copy::plan_copy_all(list, stick(), replacing));
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Replaced);
    // A replaced copy takes the source's time, so the following plan finds both files already
    // there.
    EXPECT_EQ(fs::last_write_time(at("a.mp3")), fs::last_write_time(source("Pop/a.mp3")));
    for (const auto& entry : copy::plan_copy_all(list, stick(), replacing).entries)
        EXPECT_EQ(entry.action, PlannedAction::AlreadyThere) << entry.source;
}

TEST_F(CopyExecutorTest, SpaceNeededCountsTheCopiesStillToMake) {
    // One song there already (same bytes, same time), one different file to replace, one new.
    const fs::path there = target_.write("stick/a.mp3", "audio of Pop/a.mp3");
    fs::last_write_time(there, fs::last_write_time(source("Pop/a.mp3")));
    target_.write("stick/b.mp3", "another b");
    devices::TargetRules replacing = rules();
    replacing.replace_changed = true;
    // a is there with the same bytes and time, b is a different file to be replaced, and c is new.
    const auto plan =
        copy::plan_copy_all({{source("Pop/a.mp3"), source("Pop/b.mp3"), source("Rock/c.mp3")}, {}}, stick(), replacing);
    const copy::SpaceFigures space = copy::space_figures(plan);
    // Only b and c count: a costs nothing, and b is counted at the source's full size rather than
    // the difference from the file it replaces.
    EXPECT_EQ(space.needed, static_cast<std::int64_t>(fs::file_size(source("Pop/b.mp3")) +
                                                      fs::file_size(source("Rock/c.mp3"))));
    EXPECT_EQ(space.free, platform::free_space(stick()));
    EXPECT_FALSE(copy::needs_more_than_free(space));
    // One byte short is enough to need more than free; with equal figures the first check returned
    // false.
    EXPECT_TRUE(copy::needs_more_than_free({space.needed, space.needed - 1}));
    // When free space cannot be read, the check says no and nothing is asked.
    EXPECT_FALSE(copy::needs_more_than_free({space.needed, std::nullopt}));  // not known: nothing to ask
}

TEST(CopyEnd, OneBoxHoldsEveryProblemThenEveryWarning) {
    testing_support::TempDir app;
    testing_support::ScriptedDialogs dialogs;
    copy::CopyReport report;
    // Every problem field is filled once, to fix the order in which the single end box lists them.
    report.error_list = {"/a.mp3", "/b.mp3"};
    report.playlist_error = "/t/list.m3u: Read-only file system";
    report.left_out_of_playlist = {"/a\nb.mp3"};
    report.entries.push_back({0, "/c.mp3", "/t/c.mp3", EntryOutcome::Failed, "Input/output error"});
    report.error_list_error = "/t/error.txt: Read-only file system";
    report.flush_error = "Writing to the target failed: Input/output error";
    report.kept_changed = {"Pop/edited.mp3"};
    report.removal_failures = {"Pop/old.mp3: Read-only file system"};
    report.relay_failures = {"/t/Pop: No space left on device"};
    report.record_error = "/t/.trackferry/made: Read-only file system";
    copy::show_copy_end(report, dialogs, app.path());
    EXPECT_EQ(
        dialogs.texts(),
        std::vector<std::string>{
            "Copy ended with problems\r\n1 kept because changed, 1 failed\r\n\r\n"
            "1 file could not be copied:\r\n/c.mp3: Input/output error\r\n\r\n"
            "The playlist was not written: /t/list.m3u: Read-only file system\r\n\r\n"
            "/t/error.txt: Read-only file system\r\n\r\n"
            "Writing to the target failed: Input/output error\r\n\r\n"
            "1 folder could not be put in the list's order:\r\n/t/Pop: No space left on device\r\n\r\n"
            "1 file that left the list could not be removed from the target:\r\n"
            "Pop/old.mp3: Read-only file system\r\n\r\n"
            "The target's record of the copies made there could not be written (/t/.trackferry/made: "
            "Read-only file system): a later copy that removes what left the list leaves this pass's copies "
            "alone.\r\n\r\n"
            "2 file must be copy in the root folder, see error.txt\r\n\r\n"
            "1 file left out of the playlist (a line break in its name would split its line):\r\n/a\nb.mp3"
            "\r\n\r\n"
            "1 file copied earlier left the list but was changed on the target since, and was kept:\r\n"
            "Pop/edited.mp3"});
    // One dialog carries everything, under the caption "Description" with the error icon.
    EXPECT_EQ(dialogs.shown[0].caption, "Description");
    EXPECT_EQ(dialogs.shown[0].icon, seams::MessageIcon::Error);
    // Passing true gives the break heading, the same one the space test expects.
    EXPECT_EQ(copy::end_text(app.path(), true), "Break copy");

    // Lists are cut after ten entries.
    const std::string text = copy::left_out_text(std::vector<std::string>(11, "/x\ny.mp3"));
    EXPECT_TRUE(text.starts_with("11 file left out")) << text;
    EXPECT_TRUE(text.ends_with("/x\ny.mp3\r\nand 1 more")) << text;
}

// Sizes may exceed an int, so the bar scales copied and total alike and keeps their ratio.
TEST(CopyDisplay, BarScalesSizesBeyondItsRange) {
    const struct {
        std::int64_t copied, total;
        int maximum, value;
    } cases[] = {{0, 0, 0, 0},
                 {512, 1024, 1024, 512},
                 {1, 2147483647, 2147483647, 1},
                 {std::int64_t{1} << 31, std::int64_t{1} << 32, 1 << 30, 1 << 29},
                 {std::int64_t{3} << 40, std::int64_t{5} << 40, 5 << 28, 3 << 28}};
    for (const auto& c : cases) {
        const auto position = copy::bar_position(c.copied, c.total);
        EXPECT_EQ(position.maximum, c.maximum) << c.total;
        EXPECT_EQ(position.value, c.value) << c.total;
    }
}

}  // namespace
