// `trackferry tag` run as a process on lame-made files with tags built in the test.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "fake_seams.h"
#include "id3v2_fixtures.h"
#include "lame_mp3.h"
#include "program_run.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "temp_dir.h"

namespace {

using namespace id3v2_fixtures;
using namespace std::string_literals;
using testing_support::built_program;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::TempDir;

// Each test gets a fresh folder, an error recorder handed to TID3v1Tag, and lame_, one second of
// encoded audio without tags; building lame_ throws when lame is not installed.
class TagCommandTest : public testing::Test {
protected:
    // Puts the tag subcommand first and runs the built trackferry, passing dir_ on to run_program.
    ProgramRun tag(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tag");
        return testing_support::run_program(built_program("trackferry"), arguments, dir_.path());
    }

    tags::TID3v2Tag id3v2(const std::filesystem::path& file) {
        tags::TID3v2Tag tag;
        tag.ReadFromFile(file);
        return tag;
    }
    // The ID3v1 reader takes a binary stream and reports to errors_; read results are not checked
    // here, and callers look at Exists instead.
    tags::TID3v1Tag id3v1(const std::filesystem::path& file) {
        tags::TID3v1Tag tag(errors_);
        std::ifstream stream(file, std::ios::binary);
        tag.ReadFromStream(stream);
        return tag;
    }
    // The bytes between the ID3v2 tag and the ID3v1 tag.
    std::string audio_of(const std::filesystem::path& file) {
        const std::string bytes = read_file(file);
        // The ID3v2 tag's TagSize is taken as the audio's first byte, and an ID3v1 tag as the last
        // 128 bytes. Comparing the rest with lame_ shows that writing left the audio bytes as they
        // were.
        const std::size_t start = id3v2(file).Exists ? id3v2(file).TagSize : 0;
        const std::size_t end = id3v1(file).Exists ? bytes.size() - 128 : bytes.size();
        return bytes.substr(start, end - start);
    }

    TempDir dir_;
    testing_support::RecordingErrorReporter errors_;
    const std::string lame_ = lame_mp3::audio();
};

// A new ID3v2 tag is written as version 3. The ID3v1 tag holds the genre as "Rock" while ID3v2
// keeps "rock" as typed, and "Grüße" reads back from both tags.
TEST_F(TagCommandTest, SetsTheFieldsInBothTagsOfAFileWithoutTags) {
    const auto file = dir_.write("plain.mp3", lame_);
    const auto run = tag({"set", file.string(), "--title", "Grüße", "--artist", "Band", "--genre", "rock",
                          "--track", "4", "--year", "2004", "--comment", "fine"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const tags::TID3v2Tag v2 = id3v2(file);
    EXPECT_EQ(v2.Version, 3);
    EXPECT_EQ(v2.Title(), u"Grüße");
    EXPECT_EQ(v2.Artist(), u"Band");
    EXPECT_EQ(v2.Genre(), u"rock");
    EXPECT_EQ(v2.Year(), u"2004");
    EXPECT_EQ(v2.GetComment("*", u""), u"fine");
    const tags::TID3v1Tag v1 = id3v1(file);
    EXPECT_EQ(v1.Title(), u"Grüße");
    EXPECT_EQ(v1.Genre(), u"Rock");
    EXPECT_EQ(v1.Track(), "4");
    EXPECT_EQ(v1.Year(), "2004");
    EXPECT_EQ(audio_of(file), lame_);
}

// The version 3 tag must store the year as TYER and the version 4 tag as TDRC, appended as a third
// frame after the kept title and artist. An unchanged file size shows the new frames fit into the
// old tag's space, and --v2 creates no ID3v1 tag.
TEST_F(TagCommandTest, ExistingTagKeepsItsVersion) {
    const struct {
        std::uint8_t version;
        std::string tag;
        const char* year_frame;
    } cases[] = {
        {3, id3_tag(3, frame3("TIT2", latin1("Old")) + frame3("TPE1", latin1("Band")), 200), "TYER"},
        {4, id3_tag(4, frame4("TIT2", latin1("Old")) + frame4("TPE1", latin1("Band")), 200), "TDRC"},
    };
    for (const auto& c : cases) {
        const auto file = dir_.write("v" + std::to_string(c.version) + ".mp3", c.tag + lame_);
        const auto run = tag({"set", file.string(), "--v2", "--title", "New", "--year", "1999"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const tags::TID3v2Tag v2 = id3v2(file);
        EXPECT_EQ(v2.Version, c.version);
        EXPECT_EQ(v2.Title(), u"New");
        EXPECT_EQ(v2.Artist(), u"Band");
        ASSERT_EQ(v2.FrameList.size(), 3u);
        EXPECT_EQ(v2.FrameList[2].ID, c.year_frame);
        EXPECT_FALSE(id3v1(file).Exists) << "--v2 leaves the ID3v1 tag alone";
        EXPECT_EQ(read_file(file).size(), c.tag.size() + lame_.size()) << "written in place";
    }
}

// The cover is far larger than the existing tag, so the file must be rewritten. The cover reads
// back byte for byte as image/jpeg, each rating lands under its own owner, and the audio between
// the two tags is unchanged.
TEST_F(TagCommandTest, LargeCoverRewritesTheFileAndKeepsTheAudio) {
    const std::string cover = "\xFF\xD8\xFF\xE0"s + audio(100000);  // JPEG signature, then filler
    dir_.write("cover.jpg", cover);
    const auto file = dir_.write("a.mp3", id3_tag(3, frame3("TIT2", latin1("Song")), 100) + lame_ +
                                              std::string("TAG") + std::string(125, '\0'));
    const auto run = tag({"set", file.string(), "--cover", "cover.jpg", "--rating", "255", "--rating-wmp",
                          "1", "--url-copyright", "http://c.example/"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const tags::TID3v2Tag v2 = id3v2(file);
    std::string picture;
    EXPECT_EQ(v2.GetPicture(picture, u""), "image/jpeg");
    EXPECT_EQ(picture, cover);
    EXPECT_EQ(v2.GetRating("Zumaro Trackferry"), 255);
    EXPECT_EQ(v2.GetRating("Windows Media Player 9 Series"), 1);
    EXPECT_EQ(v2.GetUrl(tags::FrameKind::CopyrightUrl), "http://c.example/");
    EXPECT_EQ(audio_of(file), lame_);
}

// With only owner read permission, opening for reading and writing fails with result 4. The run
// exits with 3, says both tags are unchanged, and leaves every byte of the file as it was.
TEST_F(TagCommandTest, FailingWriteExitsWithTheReasonAndLeavesTheFile) {
    const std::string original = id3_tag(3, frame3("TIT2", latin1("Old")), 50) + lame_;
    const auto file = dir_.write("locked.mp3", original);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    std::vector<std::string> arguments{"tag", "set", file.string(), "--title", "New"};
    std::filesystem::path program = built_program("trackferry");
    if (::geteuid() == 0) {
        // The administrator may write any file; without that right a read-only file stays read-only.
        arguments.insert(arguments.begin(),
                         {"--bounding-set=-dac_override,-dac_read_search", "--", program.string()});
        program = "/usr/bin/setpriv";
    }
    const auto run = testing_support::run_program(program, arguments, dir_.path());
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err, "trackferry tag: The tags of \"" + file.string() +
                           "\" were not written (both are unchanged): the file cannot be opened for reading and "
                           "writing (result 4).\n");
    EXPECT_EQ(read_file(file), original);
}

// On a 1 MiB tmpfs a file this large cannot be copied beside itself, so the cover change must fail
// for both tags at once. A title-only change that fits must then succeed for both.
TEST_F(TagCommandTest, BothTagsChangeTogetherOrNotAtAllOnAFullMedium) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    // Too large to be rewritten beside itself on a 1 MiB medium.
    const std::string original = id3_tag(3, frame3("TIT2", latin1("Old")), 50) + lame_ + audio(600000) + "TAG" +
                                 "Old" + std::string(122, '\0');
    dir_.write("cover.jpg", "\xFF\xD8\xFF\xE0"s + audio(100000));
    std::filesystem::create_directory(dir_ / "stick");
    const auto file = dir_ / "stick" / "a.mp3";
    // The mount lives in the child's own mount namespace and ends with it.
    const int code = testing_support::run_in_child([&] {
        // unshare gives the child its own mount namespace, and the recursive private remount keeps
        // the tmpfs mount out of the parent's namespace. If any step fails, 77 makes the test
        // skip. The file is written only after the mount, so it lives on the tmpfs.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", (dir_ / "stick").c_str(), "tmpfs", 0, "size=1m") != 0)
            return 77;
        dir_.write("stick/a.mp3", original);
        const auto run = tag({"set", file.string(), "--title", "New", "--cover", "cover.jpg", "--both"});
        // Codes 10 to 13 name the check that failed, since the child reports back only through its
        // exit code.
        if (run.exit_code != 3 || run.err.find("were not written (both are unchanged)") == std::string::npos)
            return 10;
        if (read_file(file) != original) return 11;
        // Where both fit, both change.
        const auto small = tag({"set", file.string(), "--title", "New", "--both"});
        if (small.exit_code != 0 || id3v1(file).Title() != u"New" || id3v2(file).Title() != u"New") return 12;
        // Stripping both tags must leave lame_ followed by the extra audio(600000) bytes, exactly
        // as before.
        return audio_of(file) == lame_ + audio(600000) ? 0 : 13;
    });
    if (code == 77) GTEST_SKIP() << "this machine does not allow a private mount";
    EXPECT_EQ(code, 0);
}

TEST_F(TagCommandTest, CompressedVersion2TagIsNotReplaced) {
    // Its frames were never read, so writing would lose them.
    const std::string original = id3_tag(2, "compressed frames", 0, 0x40) + lame_;
    const auto file = dir_.write("v22.mp3", original);
    const auto run = tag({"set", file.string(), "--v2", "--title", "New"});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_NE(run.err.find("version 2 tag with the compression flag: frames not read (result 11)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(read_file(file), original);
}

// The tagged file loses exactly its last 128 bytes. The file without a tag is reported with result
// 9 and makes the exit code 3, while the other file is still changed.
TEST_F(TagCommandTest, RemoveV1CutsTheTagOffEachFile) {
    const auto tagged = dir_.write("a.mp3", lame_ + "TAG" + std::string(125, '\0'));
    const auto plain = dir_.write("b.mp3", lame_);
    const auto run = tag({"remove-v1", tagged.string(), plain.string()});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err, "trackferry tag: The ID3v1 tag of \"" + plain.string() +
                           "\" was not removed: no tag (result 9).\n");
    EXPECT_EQ(read_file(tagged), lame_);
    EXPECT_EQ(read_file(plain), lame_);
}

// Each argument list is a usage error with exit code 2 and a hint to --help, and the check after
// the loop shows none of them touched the file. With --v2 the same genre and track values pass.
TEST_F(TagCommandTest, BadArgumentsChangeNothing) {
    const auto file = dir_.write("a.mp3", lame_);
    dir_.write("not.jpg", "\x89PNG");
    const std::vector<std::string> cases[] = {
        {"set", file.string()},
        {"set", "--title", "x"},
        {"set", file.string(), "--rating", "256"},
        {"set", file.string(), "--v1", "--rating", "5"},
        {"set", file.string(), "--v1", "--v2", "--title", "x"},
        {"set", file.string(), "--genre", "No Such Genre"},
        {"set", file.string(), "--track", "300"},
        {"set", file.string(), "--track", "x"},
        {"rename", file.string()},
    };
    for (const auto& arguments : cases) {
        const auto run = tag(arguments);
        EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("Try 'trackferry tag --help'"), std::string::npos) << run.err;
    }
    EXPECT_EQ(read_file(file), lame_);
    // Outside the ID3v1 tag, any genre and a larger track are fine.
    EXPECT_EQ(tag({"set", file.string(), "--v2", "--genre", "No Such Genre", "--track", "300"}).exit_code, 0);
}

// The FLAC file named first is refused and left as it was, the MP3 named after it is still tagged,
// and that one refusal makes the exit code 3.
TEST_F(TagCommandTest, TagsOfOtherFormatsAreNotWritten) {
    const auto flac = dir_.write("rip.flac", "fLaC and whatever follows");
    const auto mp3 = dir_.write("a.mp3", lame_);
    const auto run = tag({"set", flac.string(), mp3.string(), "--title", "x"});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err, "trackferry tag: " + flac.string() + ": Only MP3 tags are edited here.\n");
    EXPECT_EQ(read_file(flac), "fLaC and whatever follows");
    EXPECT_NE(read_file(mp3), lame_) << "the MP3 file is still changed";
}

// a.mp3 is rewritten before each case, so every run starts from plain audio. In the last case the
// folder and the missing file each get a line in argument order, while a.mp3 still gets its ID3v1
// title, checked after the loop.
TEST_F(TagCommandTest, NamesThatAreNoReadableFileFailWithWhatTheyAre) {
    dir_.write("not.jpg", "\x89PNG");
    std::filesystem::create_directory(dir_ / "folder");
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"set", "a.mp3", "--cover", "not.jpg"}, "trackferry tag: not.jpg is no JPEG picture\n"},
        {{"set", "a.mp3", "--cover", "missing.jpg"}, "trackferry tag: cannot read the picture missing.jpg: no such file\n"},
        {{"set", "a.mp3", "--cover", "folder"}, "trackferry tag: cannot read the picture folder: is a folder\n"},
        {{"remove-v1", "folder"}, "trackferry tag: folder: is a folder\n"},
        // The other files are still changed (checked after the last case).
        {{"set", "folder", "a.mp3", "gone.mp3", "--v1", "--title", "New"},
         "trackferry tag: folder: is a folder\ntrackferry tag: gone.mp3: no such file\n"},
    };
    for (const auto& c : cases) {
        dir_.write("a.mp3", lame_);
        const auto run = tag(c.arguments);
        EXPECT_EQ(run.exit_code, 3) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(id3v1(dir_ / "a.mp3").Title(), u"New");
}

}  // namespace
