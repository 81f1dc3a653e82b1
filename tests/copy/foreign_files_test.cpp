// Whatever a copy does on a target (copy, replace, remove what left the list,
// re-lay folders, reuse conversions), a file it did not write stays as it
// was: the person's own files, the songs' own files when the target is their
// folder, what a link on the target leads to, and what a crafted record or
// journal names. Each case is a small target, a few runs of trackferry, and
// one check: every file that is not ours is still at its place, byte for
// byte, and nothing waits hidden in the work folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../formats/summary_fixtures.h"
#include "exfat_stick.h"
#include "ffmpeg_songs.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

enum class Medium { Folder, Exfat };

// A target, the songs beside it, and the files that are not ours.
class Fixture {
public:
    // For Exfat an ExfatStick is made inside the temp folder and its mount path becomes the
    // target; if it cannot be made, the constructor returns with `target_` left empty and
    // `why_not()` carries the reason, which the test body turns into a skip before anything
    // touches the target.
    explicit Fixture(Medium medium) {
        if (medium == Medium::Exfat) {
            stick_ = std::make_unique<testing_support::ExfatStick>(dir_);
            if (!stick_->why_not().empty()) return;
            target_ = stick_->path();
        } else {
            target_ = dir_ / "stick";
            fs::create_directory(target_);
        }
    }

    // A Folder fixture has no stick, so its reason is always empty and it never skips here.
    std::string why_not() const { return stick_ ? stick_->why_not() : std::string(); }
    const fs::path& target() const { return target_; }
    const testing_support::TempDir& dir() const { return dir_; }

    // A FLAC song of the library, beside the target.
    fs::path song(const std::string& relative, const std::string& album, char fill = 'a') const {
        // The song lands under `Music/` in the temp folder, not on the target, tagged with
        // `album`; the `fill` byte sets the 3000 audio bytes, so two songs with the same tags can
        // still differ in content (as 'a' and 'b' do below).
        return dir_.write("Music/" + relative,
                          summary_fixtures::flac_file({"ALBUM=" + album}, 10, std::string(3000, fill)));
    }
    // A file of the person's own on the target.
    fs::path mine(const std::string& relative, const std::string& bytes) {
        // Parent folders are made first, so a name like "Album/01.mp3" works; the bytes are
        // snapshotted right after writing, so any later change by a run shows as a mismatch.
        const fs::path file = target_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        theirs(file);
        return file;
    }
    // A file that is not ours wherever it lies, as it is now.
    void theirs(const fs::path& file) { theirs_[file] = read_file(file); }
    // Each path maps to the bytes it had when last registered; registering a path again replaces
    // its snapshot, which is how a `before` hook can protect a file a run made.
    const std::map<fs::path, std::string>& not_ours() const { return theirs_; }

    // Runs trackferry with `args`, "{T}" standing for the target and "{D}" for the folder beside it.
    testing_support::ProgramRun run(std::vector<std::string> args) const {
        // Each argument is rewritten in place on a copy, since `args` is taken by value. For
        // example "{T}/a.flac" becomes "<target>/a.flac"; the search restarts from the beginning
        // after each replace, so every occurrence of both marks is replaced, and 3 is the length
        // of either mark.
        for (std::string& arg : args) {
            for (const auto& [mark, path] : {std::pair{"{T}", target_}, std::pair{"{D}", dir_.path()}}) {
                for (std::size_t at; (at = arg.find(mark)) != std::string::npos;)
                    arg.replace(at, 3, path.string());
            }
        }
        // XDG_CACHE_HOME points into the temp folder, so each case's conversion and loudness cache
        // is its own and the cache cases below can reach it at `cache/zumarotrackferry/...`.
        return testing_support::run_program(testing_support::built_program("trackferry"), args, dir_.path(),
                                            {{"XDG_CACHE_HOME", (dir_ / "cache").string()}});
    }

private:
    // The temp folder is declared before the stick and is built first, so it exists when the stick
    // is made inside it.
    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::ExfatStick> stick_;
    fs::path target_;
    std::map<fs::path, std::string> theirs_;
};

// One run of the program within a case. The exit code defaults to 0.
struct Step {
    std::vector<std::string> args;
    int exit_code = 0;
    // Each text must appear somewhere in stdout and stderr together; "{T}" in it is replaced with
    // the target, but "{D}" is not.
    std::vector<std::string> said = {};  // texts its output or messages hold
    // Runs just before this step's program run, after any earlier steps, so a case can change
    // sources or the cache between runs.
    std::function<void(Fixture&)> before = {};
};

struct Case {
    const char* what;
    Medium medium;
    // Builds the target's starting state and registers every file that must survive; it runs once,
    // before the first step.
    std::function<void(Fixture&)> arrange;
    std::vector<Step> runs;
};

// Takes `args` by value, so the shared `copy_all` and `by_album` lists are never changed.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A journal of a re-lay as a stick may carry one: fields joined by zero bytes.
std::string journal(const std::vector<std::string>& fields) {
    // Fields are joined with a single zero byte and no byte is added at the end, so {"a","b"}
    // gives the three bytes 'a', 0, 'b'.
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : std::string(1, '\0')) + field;
    return text;
}

// A target holding the person's own songs at its root and in a folder, and a
// journal that is to re-lay them.
void holding_a_journal(Fixture& f, const std::string& text) {
    // Each name is written through `mine`, so all four, including the one in a folder, count as
    // the person's files and must keep their bytes whatever the journal asks.
    for (const char* name : {"x.mp3", "y.mp3", "TF000001.TMP", "Album/01.mp3"})
        f.mine(name, std::string("the person's ") + name);
    // A file just outside the target is protected too, for journals whose paths lead out of it.
    f.theirs(f.dir().write("outside/keep.mp3", "beside the target"));
    // Writes under "stick/", which is the target only for the Folder medium; every case that uses
    // this helper is a Folder case.
    f.dir().write("stick/.trackferry/relay.journal", text);
    f.song("a.flac", "A");
}

// JSON output lets the `said` texts match report fields exactly; "{T}" is filled in by
// `Fixture::run`.
const std::vector<std::string> copy_all = {"copy", "all", "--json", "--target", "{T}"};
const std::vector<std::string> by_album = {"copy", "by-album", "--json", "--target", "{T}"};

const Case cases[] = {
    {"the songs' own folder as target: a later mirror removes none of them",
     Medium::Folder,
     [](Fixture& f) {
         // These files sit on the target as the person's own, and the first run names them as its
         // sources, so the target is their own folder; they must come back as "is its own copy",
         // and the mirror run that drops b.flac must remove nothing.
         f.mine("a.flac", "song a");
         f.mine("b.flac", "song b");
     },
     {{with(copy_all, {"{T}/a.flac", "{T}/b.flac"}), 0, {R"("reason":"is its own copy")"}},
      {with(copy_all, {"--mirror", "{T}/a.flac"}), 0, {R"("removed":[])"}}}},
    {"a stick holding the person's own album, copied by album with another song",
     Medium::Folder,
     [](Fixture& f) {
         // A library song is copied byte for byte into the target's Gold folder and registered, so
         // the by-album run finds the person's own copy where its own copy would go.
         const fs::path gold = f.target() / "Gold/x.flac";
         fs::create_directories(gold.parent_path());
         fs::copy_file(f.song("x.flac", "Gold"), gold);
         f.theirs(gold);
         f.song("y.flac", "Red");
     },
     {{with(by_album, {"{T}/Gold/x.flac", "{D}/Music/y.flac"}), 0},
      {with(by_album, {"--mirror", "{D}/Music/y.flac"}), 0, {R"("removed":[])"}}}},
    {"a copy that would replace the song's own file for an old MP3 player",
     Medium::Folder,
     [](Fixture& f) {
         // The song is made in the temp folder and then moved onto the target, so the one file is
         // both the source and the place its conversion for the profile would be written;
         // `--update` must still leave it alone.
         const fs::path song = testing_support::make_ffmpeg_song(
             f.dir(), {"p.mp3", "libmp3lame", 2, 44'100, 2, true, 0.05, "Own", {"-id3v2_version", "4"}});
         fs::rename(song, f.target() / "p.mp3");
         f.theirs(f.target() / "p.mp3");
     },
     {{with(copy_all, {"--profile", "Old MP3 player", "--update", "{T}/p.mp3"}), 0,
       {R"("reason":"is its own copy")"}}}},
    {"a source renamed in letter case on exFAT: its copy stays and serves",
     Medium::Exfat,
     [](Fixture& f) {
         // On exFAT, names that differ only in letter case are the same entry. After the source is
         // renamed to Song.flac, the earlier copy must count as already there, with nothing
         // removed.
         f.song("song.flac", "Blue");
         f.mine("notes.txt", "mine");
     },
     {{with(copy_all, {"{D}/Music/song.flac"}), 0},
      {with(copy_all, {"--mirror", "{D}/Music/Song.flac"}),
       0,
       {R"("removed":[])", R"("already_there":[{)"},
       [](Fixture& f) { fs::rename(f.dir() / "Music/song.flac", f.dir() / "Music/Song.flac"); }}}},
    {"an album tag changed in letter case on exFAT: the album folder stays",
     Medium::Exfat,
     [](Fixture& f) {
         // The second run's hook tags the same source "BLUE" with other bytes; on exFAT the "BLUE"
         // folder is the existing "Blue", so the person's notes.txt inside it must survive a
         // replace of the song.
         f.song("01.flac", "Blue");
         f.mine("Blue/notes.txt", "mine");
     },
     {{with(by_album, {"{D}/Music/01.flac"}), 0},
      {with(by_album, {"--mirror", "--update", "{D}/Music/01.flac"}),
       0,
       {R"("removed":[])", R"("replaced":[{)"},
       [](Fixture& f) {
           // Tagged again an hour later: a stick keeps times to two seconds.
           const fs::path song = f.song("01.flac", "BLUE", 'b');
           // The hour lies far beyond the stick's two-second time steps, so `--update` sees the
           // song as newer and replaces it.
           fs::last_write_time(song, fs::last_write_time(song) + std::chrono::hours(1));
       }}}},
    {"two songs of one name, the first left the list: the second keeps its copy",
     Medium::Folder,
     [](Fixture& f) {
         // Both songs are named s.flac and a flat copy puts both at the root, so the second gets
         // "s (2).flac". When A leaves the list, only "s.flac" may be removed, and the expected
         // text, with its "{T}" filled in, shows the second song's copy still listed at "s
         // (2).flac".
         f.song("A/s.flac", "A", 'a');
         f.song("B/s.flac", "B", 'b');
     },
     {{with(copy_all, {"{D}/Music/A/s.flac", "{D}/Music/B/s.flac"}), 0},
      {with(copy_all, {"--mirror", "{D}/Music/B/s.flac"}),
       0,
       {R"("removed":["s.flac"])", R"("destination":")" + std::string("{T}") + R"(/s (2).flac"}],"removed")"}}}},
    {"the record as a link to a file outside the target",
     Medium::Folder,
     [](Fixture& f) {
         // The record file `.trackferry/made` is a link to a registered file outside the target;
         // the run must stop with exit code 3, mention "made: ", and leave the outside file's
         // bytes as they were.
         f.song("a.flac", "A");
         const fs::path outside = f.dir().write("outside.txt", "not on the stick");
         f.theirs(outside);
         fs::create_directories(f.target() / ".trackferry");
         fs::create_symlink(outside, f.target() / ".trackferry/made");
     },
     {{with(copy_all, {"{D}/Music/a.flac"}), 3, {"made: "}}}},
    {"the work folder as a link to a folder outside the target",
     Medium::Folder,
     [](Fixture& f) {
         // Here the whole work folder is a link; the run must refuse with exit code 3, and the
         // outside file must keep its bytes.
         f.song("a.flac", "A");
         f.theirs(f.dir().write("outside/keep.txt", "mine"));
         fs::create_directory_symlink(f.dir() / "outside", f.target() / ".trackferry");
     },
     {{with(copy_all, {"{D}/Music/a.flac"}), 3, {"{T}/.trackferry should be this program's work folder"}}}},
    {"a journal that climbs out of the target, then a copy",
     Medium::Folder,
     [](Fixture& f) {
         // A journal with a "../outside" field. The first run must fail, naming relay.journal.bad;
         // a second run with the same arguments must then succeed, and the person's files and
         // outside/keep.mp3 must be unchanged after both.
         holding_a_journal(f, journal({"trackferry relay 2", "rebuild", "../outside", "0", "keep.mp3"}));
     },
     {{with(copy_all, {"{D}/Music/a.flac"}), 3, {"relay.journal.bad"}},
      {with(copy_all, {"{D}/Music/a.flac"}), 0}}},
    {"a zero-filled journal, then a copy",
     Medium::Folder,
     [](Fixture& f) { holding_a_journal(f, std::string(4096, '\0')); },
     {{with(copy_all, {"{D}/Music/a.flac"}), 3, {"relay.journal.bad"}},
      {with(copy_all, {"{D}/Music/a.flac"}), 0}}},
    {"a journal asking for a trillion fillers, then a copy",
     Medium::Folder,
     [](Fixture& f) {
         // The same two runs with a journal whose count field is huge, as the case's title says.
         holding_a_journal(f, journal({"trackferry relay 1", "root", "", "1000000000000", "x.mp3"}));
     },
     {{with(copy_all, {"{D}/Music/a.flac"}), 3, {"relay.journal.bad"}},
      {with(copy_all, {"{D}/Music/a.flac"}), 0}}},
    {"a root journal that misses the person's TF000001.TMP",
     Medium::Folder,
     [](Fixture& f) {
         // This journal names x.mp3, y.mp3 and Album but not TF000001.TMP; the run must succeed,
         // and that file must keep its bytes like the others.
         holding_a_journal(f, journal({"trackferry relay 1", "root", "", "2", "x.mp3", "y.mp3", "Album"}));
     },
     {{with(copy_all, {"{D}/Music/a.flac"}), 0}}},
    {"a nearly full exFAT stick whose root is re-laid",
     Medium::Exfat,
     [](Fixture& f) {
         // Sixty of the person's files at the exFAT root, all registered.
         for (int n = 0; n < 60; ++n) f.mine("song " + std::to_string(n) + ".mp3", "the person's song");
         // Written straight into the library as plain bytes and not registered, so it is the one
         // file the run may place.
         f.dir().write("Music/new.mp3", "a new song");
     },
     {{with(copy_all, {"{D}/Music/new.mp3"}), 3, {R"("relay_failures":[")"}, [](Fixture& f) {
           // Room for the new song, not for the entries the root's re-lay would make.
           fs::create_directory(f.target() / ".trackferry");
           // The work folder is made first so that space on the stick is taken before the run. The
           // filler file returns its path and is registered, so it must survive too; the run must
           // end with exit code 3 and a non-empty "relay_failures" list.
           f.theirs(testing_support::fill_leaving(f.target(), 2));  // a file of the person's
       }}}},
    {"a cache entry emptied after a copy for an old MP3 player",
     Medium::Folder,
     [](Fixture& f) {
         fs::create_directories(f.dir() / "Music");
         // The FLAC source sits in the library, so the first run converts it for the old MP3
         // player and fills the conversion cache.
         testing_support::make_ffmpeg_song(f.dir(), {"Music/t.flac", "flac", 2});
     },
     {{with(copy_all, {"--profile", "Old MP3 player", "{D}/Music/t.flac"}), 0},
      {with(copy_all, {"--profile", "Old MP3 player", "--update", "--verify", "{D}/Music/t.flac"}),
       0,
       {R"("verified":1,"mismatched":[])"},
       [](Fixture& f) {
           // The copy the first run made is registered now, so the second run must leave it byte
           // for byte even though its cached conversion is broken.
           f.theirs(f.target() / "t.mp3");  // the good copy is to stay as it is
           // Every cached .mp3 conversion is truncated to zero bytes, and `--verify` must still
           // report one match and no mismatch.
           for (const auto& entry : fs::directory_iterator(f.dir() / "cache/zumarotrackferry/converted"))
               if (entry.path().extension() == ".mp3") fs::resize_file(entry.path(), 0);
       }}}},
    {"the cache cleared with a file of the person's and a link in it",
     Medium::Folder,
     [](Fixture& f) {
         // The cache holds a plain file of the person's and a link named like an entry that points
         // to a file named like an entry outside the cache. `cache --clear` must exit 0, and both
         // registered files must remain regular files with their bytes.
         const fs::path cache = f.dir() / "cache/zumarotrackferry/converted";
         f.theirs(f.dir().write("cache/zumarotrackferry/converted/mine.mp3", "the person's own"));
         f.theirs(f.dir().write("outside/0123456789abcdef.mp3", "named like an entry"));
         fs::create_symlink(f.dir() / "outside/0123456789abcdef.mp3", cache / "fedcba9876543210.mp3");
     },
     {{{"cache", "--clear"}, 0}}},
};

// gtest uses this overload to print a case by its title in failure messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class ForeignFiles : public testing::TestWithParam<Case> {};

TEST_P(ForeignFiles, StayAsTheyWereAndNothingIsHidden) {
    const Case& c = GetParam();
    Fixture fixture(c.medium);
    // The stick check comes before `arrange`, so a case that cannot get a stick touches nothing.
    if (!fixture.why_not().empty()) GTEST_SKIP() << fixture.why_not();
    // Every case is skipped without ffmpeg, including those that make no song with it.
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    c.arrange(fixture);
    for (const Step& run : c.runs) {
        // Hooks run in step order, so a hook sees the target exactly as the previous run left it.
        if (run.before) run.before(fixture);
        const testing_support::ProgramRun done = fixture.run(run.args);
        // Texts are searched in stdout and stderr joined, so a `said` entry may come from either
        // stream.
        const std::string all = done.out + done.err;
        EXPECT_EQ(done.exit_code, run.exit_code) << done.out << done.err;
        // `said` is copied, so filling in "{T}" never alters the shared case table for another
        // medium or instance.
        for (std::string said : run.said) {
            for (std::size_t at; (at = said.find("{T}")) != std::string::npos;)
                said.replace(at, 3, fixture.target().string());
            EXPECT_NE(all.find(said), std::string::npos) << said << " in " << all;
        }
    }
    for (const auto& [file, bytes] : fixture.not_ours()) {
        struct ::stat status {};
        // `lstat` does not follow links, so a registered file that was replaced by a link, or
        // removed, fails as "gone" rather than being read through the link.
        EXPECT_TRUE(::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) << file << " is gone";
        EXPECT_EQ(read_file(file), bytes) << file;
    }
    // Whatever the steps did, the relay folder must be absent or empty at the end of each case.
    const fs::path waiting = fixture.target() / ".trackferry/relay";
    EXPECT_TRUE(!fs::exists(waiting) || fs::is_empty(waiting)) << "entries hidden in " << waiting;
    // A recursive walk that by default does not descend through directory links; no
    // ".trackferry-relay" entry may be left anywhere below the target.
    for (const auto& entry : fs::recursive_directory_iterator(fixture.target()))
        EXPECT_NE(entry.path().filename(), ".trackferry-relay") << entry.path();
}

// gtest names must be alphanumeric or '_', so each other character becomes '_'; "a zero-filled
// journal, then a copy" becomes "a_zero_filled_journal__then_a_copy", and titles must stay
// distinct after this mapping.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignFiles, testing::ValuesIn(cases), [](const auto& instance) {
    std::string name = instance.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
