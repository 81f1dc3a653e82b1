// The tag window driven headless on lame-made MP3 files with tags built in
// the test: what it shows, what its buttons write, and the console tool.
#include "tags/tag_window.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include "fake_seams.h"
#include "named_child.h"
#include "id3v1_fixtures.h"
#include "id3v2_fixtures.h"
#include "lame_mp3.h"
#include "mpeg_fixtures.h"
#include "../formats/summary_fixtures.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "temp_dir.h"

namespace {

using namespace id3v1_fixtures;
using namespace id3v2_fixtures;
using namespace std::chrono_literals;
using namespace std::string_literals;
using testing_support::read_file;
using testing_support::TempDir;

// Encodes a 12 by 8 image filled with one colour in the given Qt format and returns the encoded
// bytes, so tests get a real PNG or JPEG without fixture files; PNG and JPEG bytes differ, which
// lets a test tell a replaced cover from a kept one.
std::string picture_bytes(const char* format) {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// The frames the window edits, each with a value of its own, and a PNG cover.
std::string window_frames(const std::string& png) {
    // The two COMM frames and the two WXXX frames differ only by description, so each field must
    // find its frame by description; the POPM rating bytes 0xC4 and 0x32 are what the window later
    // shows as 196 and 50, and PRIV has no field in the window at all.
    return frame3("TIT2", latin1("Song A")) + frame3("COMM", "\0engMp3 FileID\0id-17"s) +
           frame3("COMM", "\0engMp3 Special\0special"s) + frame3("WCOP", "http://c.example/") +
           frame3("WOAF", "http://a.example/") + frame3("WXXX", "\0Zumaro Website\0http://z.example/"s) +
           frame3("WXXX", "\0DF\0http://df.example/"s) +
           frame3("POPM", "Windows Media Player 9 Series\0\xC4\0\0\0\x0C"s) +
           frame3("POPM", "Zumaro Trackferry\0\x32"s) +
           frame3("APIC", "\0image/png\0\x03"s + "Front\0"s + png) + frame3("PRIV", "owner\0private"s);
}

// Gives each test two temporary directories and scripted dialogs. One directory is passed to the
// window as its program directory, and write_tool puts the console tool there; the other holds the
// audio files. The dialogs answer queued file picks and record every request and message box.
class TagWindowTest : public testing::Test {
protected:
    // Builds a fresh window for every call and sets the path before FormActivate, so the window
    // shows that file when activated; tool_limit is how long the console tool may run before the
    // window ends it, and it is 300 ms in the time-limit test.
    Tmp3form1& open(const std::filesystem::path& file, std::chrono::milliseconds tool_limit = 10s) {
        window_ = std::make_unique<Tmp3form1>(app_dir_.path(), dialogs_, nullptr, tool_limit);
        window_->tag_window_file = file.string();
        window_->FormActivate();
        return *window_;
    }

    // Finds the window's child widget of type T by object name; it and every helper below
    // dereference window_, so open must have run first.
    template <typename T>
    T* child(const char* name) {
        return testing_support::named_child<T>(*window_, name);
    }
    std::string edit(const char* name) { return child<QLineEdit>(name)->text().toStdString(); }
    void set_edit(const char* name, const char* value) {
        child<QLineEdit>(name)->setText(QString::fromUtf8(value));
    }
    std::string label(const char* name) { return child<QLabel>(name)->text().toStdString(); }
    int rating(const char* name) { return child<QScrollBar>(name)->value(); }
    // True when the field's text colour is exactly Qt::red: an empty year is red, while a year of
    // 1999 and a track of 0 are not.
    bool red(const char* name) {
        return child<QLineEdit>(name)->palette().color(QPalette::Text) == QColor(Qt::red);
    }
    // click() emits clicked from inside the call, so with the window on the test's thread the
    // handler has finished before the next assertion.
    void click(const char* name) { child<QPushButton>(name)->click(); }
    std::string memo() { return child<QPlainTextEdit>("Memo1")->toPlainText().toStdString(); }

    // Polls every 10 ms with qWait, which keeps the event loop running so the window can read the
    // tool's output and see it end; returns false if the limit passes while the tool still runs.
    bool wait_for_tool(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (window_->tool_running() && std::chrono::steady_clock::now() < deadline) QTest::qWait(10);
        return !window_->tool_running();
    }

    // Writes the console tool "mp" beside the program.
    void write_tool(const std::string& script) {
        // Gives the owner read, write and execute permission, so the window can start the script.
        const auto tool = app_dir_.write("mp", "#!/bin/sh\n" + script);
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }

    // Reads the saved tag back through the library, independently of the window; the result of
    // ReadFromFile is ignored, and callers check the frames and fields it leaves.
    static tags::TID3v2Tag read_id3v2(const std::filesystem::path& file) {
        tags::TID3v2Tag tag;
        tag.ReadFromFile(file);
        return tag;
    }

    TempDir app_dir_;
    TempDir files_;
    testing_support::ScriptedDialogs dialogs_;
    std::unique_ptr<Tmp3form1> window_;
    // Untagged audio bytes, used both as file content and as the expected bytes after a tag, to
    // prove a save leaves the audio alone.
    const std::string lame_ = lame_mp3::audio();
};

TEST_F(TagWindowTest, FileWithoutTagsShowsEmptyFieldsAndSavesASpaceTitle) {
    const auto file = files_.write("plain.mp3", lame_);
    open(file);
    EXPECT_EQ(window_->windowTitle().toStdString(), "MP3File ID3v1/2 Tags infos");
    EXPECT_EQ(edit("Edit1"), file.string());
    EXPECT_EQ(child<QComboBox>("cbIDv1Genres")->count(), 126);
    for (const char* name :
         {"Lblv1Artist", "Lblv1Titel", "Lblv1Album", "Lblv1Comment", "Lblv1Year", "EdTuneplexFileID",
          "EdTuneplexSpezialKommentar", "EdCopyrightURL", "EdAudioFileURL", "EDBrenusURL", "EdDF"})
        EXPECT_EQ(edit(name), "") << name;
    // With no ID3v1 tag the track still reads "0", and the empty year is flagged red.
    EXPECT_EQ(edit("Lblv1Track"), "0");
    EXPECT_FALSE(red("Lblv1Track"));
    EXPECT_TRUE(red("Lblv1Year"));
    EXPECT_EQ(child<QComboBox>("cbIDv1Genres")->currentIndex(), -1);
    EXPECT_EQ(rating("SBRatingWMP"), 0);
    EXPECT_EQ(rating("SBRatingTuneplex"), 0);
    EXPECT_TRUE(child<QLabel>("ImageLevel2")->pixmap().isNull());
    // No tool "mp" beside the program: nothing to show.
    EXPECT_TRUE(wait_for_tool(1s));
    EXPECT_EQ(memo(), "");

    // Saving with every field empty writes a version 3 tag holding a single TIT2 frame.
    click("BtnSaveLevel2");
    const tags::TID3v2Tag tag = read_id3v2(file);
    ASSERT_EQ(tag.FrameList.size(), 1u);
    EXPECT_EQ(tag.Version, 3);
    EXPECT_EQ(tag.Title(), u"");  // a single space, trimmed when read
    EXPECT_EQ(tag.FrameList[0].ID, "TIT2");
    const std::string written = read_file(file);
    // Everything after TagSize bytes must equal the original audio, so the tag is written in front
    // of it and the stream is untouched.
    EXPECT_EQ(written.substr(tag.TagSize), lame_);
    EXPECT_TRUE(dialogs_.shown.empty());

    // "..." picks another file and shows it.
    const auto other = files_.write("other.mp3", lame_ + id3v1_block("Other", 0, 0));
    // Queues the answer to the next file dialog; the assertions below check the request's filter
    // and that the window reloads every field for the picked file.
    dialogs_.file_picks.push_back(seams::FilePick{{other.string()}});
    click("Button1");
    ASSERT_EQ(dialogs_.file_requests.size(), 1u);
    EXPECT_EQ(dialogs_.file_requests[0].filters[0].patterns, "*.mp3");
    EXPECT_EQ(edit("Edit1"), other.string());
    EXPECT_EQ(edit("Lblv1Titel"), "Other");
    // The ID3v1 block was built with genre 0, which the combo shows as "Blues".
    EXPECT_EQ(child<QComboBox>("cbIDv1Genres")->currentText().toStdString(), "Blues");
}

// The example is checked against its numbers: 3 920 000 bytes × 8 / 128 000 bit/s = 245 s, and
// 9400 frames × 1152 samples / 44 100 Hz ≈ 245.6 s, which is shown as 245.
TEST_F(TagWindowTest, MpegDetailsOfTheJointStereoExample) {
    // 9400 frames of 417 bytes and 200 bytes more: 3 920 000 bytes of audio.
    std::string audio;
    for (int i = 0; i < 9400; ++i)
        audio += mpeg_fixtures::frame(mpeg_fixtures::mpeg1_layer3, mpeg_fixtures::rate_byte(9),
                                      mpeg_fixtures::mode_byte(1), mpeg_fixtures::cbr_frame_length);
    // The 200 zero bytes form no frame, so the frame count stays 9400.
    audio.append(200, '\0');
    open(files_.write("example.mp3", audio));
    const std::pair<const char*, const char*> expected[] = {
        {"LblDETVersion", "1 (Layer 3)"},
        {"LblDETHeaderAt", "0"},
        {"LblDETBitrate", "128kbit/s"},
        {"LblDETSamplerate", "44100 Hz, Joint stereo"},
        {"LblDETDauer", "245 sec (9400 Frames)"},
        {"LblDETProtection", "no"},
        {"LblDETExtension", "IS:off, MS:off"},
        {"LblDETCopyright", "no"},
        {"LblDETOriginal", "no"},
        {"LblDETEmphasis", "None"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(label(name), text) << name;
}

TEST_F(TagWindowTest, ShowsAndSavesCommentsUrlsRatingsAndTheCover) {
    const std::string png = picture_bytes("PNG");
    const auto file = files_.write("a.mp3", id3_tag(3, window_frames(png), 64) + lame_);
    open(file);
    EXPECT_EQ(edit("EdTuneplexFileID"), "id-17");
    EXPECT_EQ(edit("EdTuneplexSpezialKommentar"), "special");
    EXPECT_EQ(edit("EdCopyrightURL"), "http://c.example/");
    EXPECT_EQ(edit("EdAudioFileURL"), "http://a.example/");
    EXPECT_EQ(edit("EDBrenusURL"), "http://z.example/");
    EXPECT_EQ(edit("EdDF"), "http://df.example/");
    EXPECT_EQ(rating("SBRatingWMP"), 196);
    EXPECT_EQ(rating("SBRatingTuneplex"), 50);
    EXPECT_FALSE(child<QLabel>("ImageLevel2")->pixmap().isNull()) << "a PNG cover is shown too";

    // Saved without changes, the PNG cover stays byte for byte.
    click("BtnSaveLevel2");
    std::string picture;
    // An unchanged save must keep the cover's MIME type and its exact bytes.
    EXPECT_EQ(read_id3v2(file).GetPicture(picture, u"Front"), "image/png");
    EXPECT_EQ(picture, png);

    // Rating 0 removes the owner's frame, 255 is stored as 255.
    child<QScrollBar>("SBRatingWMP")->setValue(0);
    child<QScrollBar>("SBRatingTuneplex")->setValue(255);
    set_edit("EdDF", "");
    click("BtnSaveLevel2");
    tags::TID3v2Tag tag = read_id3v2(file);
    EXPECT_EQ(tag.GetRating("Windows Media Player 9 Series"), 0);
    // The second scroll bar, set to 255, is stored without change, and clearing EdDF removes the
    // DF URL.
    EXPECT_EQ(tag.GetRating("*"), 255);
    EXPECT_EQ(tag.GetUserDefinedUrl(u"DF"), "");
    // Fields that were not edited still reach the saved tag.
    EXPECT_EQ(tag.GetComment("*", u"Mp3 FileID"), u"id-17");

    // A new JPEG replaces the first picture's data and keeps its description.
    const std::string jpeg = picture_bytes("JPG");
    const auto jpeg_file = files_.write("cover.jpg", jpeg);
    dialogs_.file_picks.push_back(seams::FilePick{{jpeg_file.string()}});
    // The dialog returns the JPEG; the save below must replace the "Front" picture's data and type
    // while keeping its description.
    click("BtnLoadImageLevel2");
    EXPECT_TRUE(window_->PictureLoaded);
    click("BtnSaveLevel2");
    tag = read_id3v2(file);
    picture.clear();
    EXPECT_EQ(tag.GetPicture(picture, u"Front"), "image/jpeg");
    EXPECT_EQ(picture, jpeg);
    EXPECT_EQ(read_file(file).substr(tag.TagSize), lame_);
    EXPECT_TRUE(dialogs_.shown.empty());

    // A file that is no JPEG is not taken as the picture.
    dialogs_.file_picks.push_back(seams::FilePick{{files_.write("fake.jpg", png).string()}});
    click("BtnLoadImageLevel2");
    // Rejecting the PNG-in-disguise also clears PictureLoaded and the shown image.
    EXPECT_FALSE(window_->PictureLoaded);
    EXPECT_TRUE(child<QLabel>("ImageLevel2")->pixmap().isNull());
}

TEST_F(TagWindowTest, Id3v1SaveWritesTheEditsAndDeleteRemovesTheTag) {
    const auto file = files_.write("v1.mp3", lame_ + id3v1_block("Old", 7, 17));
    open(file);
    EXPECT_EQ(edit("Lblv1Titel"), "Old");
    EXPECT_EQ(edit("Lblv1Track"), "7");
    EXPECT_EQ(edit("Lblv1Year"), "1999");
    EXPECT_EQ(child<QComboBox>("cbIDv1Genres")->currentText().toStdString(), "Rock");
    EXPECT_FALSE(red("Lblv1Year"));

    set_edit("Lblv1Titel", "New");
    set_edit("Lblv1Artist", "Artist");
    set_edit("Lblv1Track", "12");
    // Index 13 of the genre list is written as "Pop", as the read-back below shows.
    child<QComboBox>("cbIDv1Genres")->setCurrentIndex(13);
    click("BtnID3v1Write");
    testing_support::RecordingErrorReporter errors;
    // Reads the block back through a separate reader with its own error recorder, not through the
    // window.
    tags::TID3v1Tag v1(errors);
    {
        std::ifstream stream(file, std::ios::binary);
        ASSERT_EQ(v1.ReadFromStream(stream), tags::TagResult::Success);
    }
    EXPECT_EQ(v1.Title(), u"New");
    EXPECT_EQ(v1.Artist(), u"Artist");
    EXPECT_EQ(v1.Track(), "12");
    EXPECT_EQ(v1.Genre(), u"Pop");
    // The year was not edited and keeps the fixture's 1999.
    EXPECT_EQ(v1.Year(), "1999");

    click("BtnDeleteID3v1");
    // Deleting strips the trailing block and leaves exactly the audio.
    EXPECT_EQ(read_file(file), lame_);
    EXPECT_TRUE(dialogs_.shown.empty());
    // Nothing left to remove: the user is told why.
    click("BtnDeleteID3v1");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].caption, "Error");
    EXPECT_EQ(dialogs_.shown[0].text,
              "The ID3v1 tag of \"" + file.string() + "\" was not removed: no tag (result 9).");
}

// After the path is typed over, a save rereads the named file: b's version 4 and title stay, and
// the fields the window shows are added. The first file's picture and private frame must not
// appear.
TEST_F(TagWindowTest, SaveAfterEditingThePathByHandNeverCarriesTheOtherFilesFrames) {
    const auto first = files_.write("a.mp3", id3_tag(3, window_frames(picture_bytes("PNG")), 64) + lame_);
    const auto second = files_.write("b.mp3", id3_tag(4, frame4("TIT2", latin1("Song B")), 32) + lame_);
    open(first);
    set_edit("Edit1", second.c_str());
    click("BtnSaveLevel2");

    const tags::TID3v2Tag tag = read_id3v2(second);
    EXPECT_EQ(tag.Version, 4);
    EXPECT_EQ(tag.Title(), u"Song B");
    // What the window showed is written; nothing else of the first file.
    EXPECT_EQ(tag.GetComment("*", u"Mp3 FileID"), u"id-17");
    std::vector<std::string> ids;
    for (const auto& frame : tag.FrameList) ids.push_back(frame.ID);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "APIC"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "PRIV"), 0);
    EXPECT_EQ(read_file(second).substr(tag.TagSize), lame_);

    // The ID3v1 save reads the named file too.
    set_edit("Edit1", first.c_str());
    click("BtnID3v1Write");
    // The ID3v1 write on the first file leaves its ID3v2 title as it was.
    EXPECT_EQ(read_id3v2(first).Title(), u"Song A");
}

TEST_F(TagWindowTest, NameThatIsNotUtf8KeepsItsBytesUntilTheUserEditsIt) {
    // A name from a Windows-1252 collection: "café.mp3" with the byte E9.
    const auto file = files_.write("caf\xE9.mp3", lame_ + id3v1_block("Caf\xE9", 0, 12));
    open(file);
    // The byte E9 is not valid UTF-8, so the field shows U+FFFD (EF BF BD), yet the write below
    // still reaches the file whose name holds E9.
    EXPECT_EQ(edit("Edit1"), (files_.path() / "caf\xEF\xBF\xBD.mp3").string())
        << "shown with a replacement character";
    // ID3v1 text is read as Latin-1, where E9 is é.
    EXPECT_EQ(edit("Lblv1Titel"), "Café");
    set_edit("Lblv1Artist", "Someone");
    click("BtnID3v1Write");
    EXPECT_TRUE(dialogs_.shown.empty());
    // An ID3v1 block starts with "TAG" (3 bytes) and a 30-byte title, so the artist field begins
    // 33 bytes after the audio.
    EXPECT_EQ(read_file(file).substr(lame_.size() + 33, 7), "Someone");
}

TEST_F(TagWindowTest, FailuresAreReportedAndTheShownValuesStay) {
    // An empty cover keeps the tag small; the file is deleted once the window has loaded it.
    const auto file = files_.write("gone.mp3", id3_tag(3, window_frames(""), 16) + lame_);
    open(file);
    std::filesystem::remove(file);

    click("BtnSaveLevel2");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "The ID3v2 tag of \"" + file.string() +
                                          "\" was not written: the file does not exist (result 1).");
    EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Error);

    // Reloading reports that the file cannot be opened but keeps the values on display.
    click("BtnShowInfos");
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[1].kind, "error");
    EXPECT_EQ(dialogs_.shown[1].text, "Cannot open file \"" + file.string() + "\": the file does not exist.");
    EXPECT_EQ(edit("EdTuneplexFileID"), "id-17");
    // The failed save does not create the file again.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// 20 000 lines go to each channel. If only one pipe were read, the tool would block once the other
// filled. The script also passes a name with a space and a quote as $1, to check it arrives whole.
TEST_F(TagWindowTest, ToolOutputOnBothChannelsIsDrainedAndStandardOutputShown) {
    // Far more than a pipe holds, on both channels.
    write_tool(
        "echo \"$1\"\n"
        "i=0\n"
        "while [ $i -lt 20000 ]; do echo \"out $i\"; echo \"err $i\" >&2; i=$((i+1)); done\n"
        "printf 'last\\r\\nno break'\n");
    const auto file = files_.write("with space's.mp3", lame_);
    open(file);
    ASSERT_TRUE(wait_for_tool(60s));
    const QStringList lines = child<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'));
    // 20 003 lines are the echoed path, 20 000 "out" lines, "last" and "no break". No stderr line
    // appears, and the \r before the line break is not kept.
    ASSERT_EQ(lines.size(), 20003);
    EXPECT_EQ(lines.first().toStdString(), file.string());
    EXPECT_EQ(lines[1].toStdString(), "out 0");
    EXPECT_EQ(lines[20000].toStdString(), "out 19999");
    EXPECT_EQ(lines[20001].toStdString(), "last");
    EXPECT_EQ(lines[20002].toStdString(), "no break");
}

// Ended: gone, or a zombie nobody waits for.
bool process_ended(const std::string& pid) {
    const std::string stat = read_file("/proc/" + pid + "/stat");
    const std::size_t name_end = stat.rfind(')');
    return stat.empty() || (name_end != std::string::npos && stat.substr(name_end + 2, 1) == "Z");
}

TEST_F(TagWindowTest, ToolThatNeverEndsIsEndedAfterTheTimeLimitWithWhatItStarted) {
    // The script prints "started", starts a background sleep, saves its pid beside itself and
    // waits, so only ending the whole process group of the tool also ends the sleep.
    write_tool("echo started\nsleep 1000 &\necho $! > \"$(dirname \"$0\")/sleeper.pid\"\nwait\necho never\n");
    const auto start = std::chrono::steady_clock::now();
    open(files_.write("a.mp3", lame_), 300ms);
    // The window is usable while the tool runs.
    EXPECT_EQ(label("LblDETVersion"), "1 (Layer 3)");
    ASSERT_TRUE(wait_for_tool(20s));
    // Well within the sleep's length, so the 300 ms limit, not the tool, ended the run, and
    // "never" is not printed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(memo(), "started");

    std::string sleeper = read_file(app_dir_ / "sleeper.pid");
    // Drops the newline that echo wrote after the pid.
    sleeper.erase(sleeper.find_last_not_of('\n') + 1);
    ASSERT_FALSE(sleeper.empty());
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!process_ended(sleeper) && std::chrono::steady_clock::now() < deadline) QTest::qWait(20);
    EXPECT_TRUE(process_ended(sleeper)) << "the tool's own child still runs";
}

TEST_F(TagWindowTest, TheTagsOfAFlacFileAreShownButNotSaved) {
    const std::string flac = summary_fixtures::flac_file(
        {"ARTIST=Artist", "TITLE=Title", "ALBUM=Album", "DATE=2001", "GENRE=Rock", "COMMENT=Nice"}, 10,
        std::string(20'000, 'a'));
    const auto file = files_.write("rip.flac", flac);
    open(file);
    EXPECT_EQ(edit("Lblv1Artist"), "Artist");
    EXPECT_EQ(edit("Lblv1Titel"), "Title");
    EXPECT_EQ(edit("Lblv1Album"), "Album");
    EXPECT_EQ(edit("Lblv1Year"), "2001");
    EXPECT_EQ(child<QComboBox>("cbIDv1Genres")->currentText().toStdString(), "Rock");
    // FLAC comments fill the ID3v1 fields, which become read-only; every write button is disabled,
    // and the file stays byte for byte.
    EXPECT_TRUE(child<QLineEdit>("Lblv1Titel")->isReadOnly());
    for (const char* button : {"BtnID3v1Write", "BtnDeleteID3v1", "BtnSaveLevel2", "BtnLoadImageLevel2"})
        EXPECT_FALSE(child<QPushButton>(button)->isEnabled()) << button;
    EXPECT_NE(memo().find("Only MP3 tags are edited here."), std::string::npos);
    EXPECT_EQ(read_file(file), flac);

    // An MP3 file in the same window can be saved again.
    set_edit("Edit1", files_.write("song.mp3", lame_).c_str());
    // Reloading with an MP3 path makes the fields editable and the buttons enabled again.
    click("BtnShowInfos");
    EXPECT_FALSE(child<QLineEdit>("Lblv1Titel")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>("BtnID3v1Write")->isEnabled());
}

}  // namespace
