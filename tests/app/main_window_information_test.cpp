// What the window tells about the files in the list: the complete playtime,
// the panel on the selected entry and the size of the selection.
#include "lame_mp3.h"
#include "main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Encodes two MP3s with lame in SetUp, a 45-second one with ID3v2 tags and a 20-second plain one,
// next to a 1 MB wav; the test is skipped without lame.
class EntryInformation : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        if (lame_mp3::find_on_path("lame").empty()) GTEST_SKIP() << "lame is not installed";
        tagged_ =
            lame_mp3::encode_file(files_.path(), "tagged.mp3", 45,
                                        {"-b", "32", "--id3v2-only", "--tt", "Title", "--ta", "Artist",
                                         "--tl", "Album", "--ty", "2001", "--tc", "Note", "--tg", "Jazz"},
                                        16000)
                .string();
        plain_ = lame_mp3::encode_file(files_.path(), "plain.mp3", 20, {"-b", "32"}, 16000).string();
        // The wav has no playtime, so it contributes 0:0 to every playtime total.
        sound_ = files_.write_sized("sound.wav", 1048576).string();
    }
    // Joins the nine panel labels, including the format, with "|" in a fixed order.
    std::string panel() {
        std::string text;
        for (const char* name : {"Label12", "Label6", "Label4", "Label14", "Label10", "Label8", "Label19",
                                 "Label17", "FormatValue"})
            text += label(name) + "|";
        return text;
    }
    std::string size_text(const std::string& file) {
        // Expected sizes use the same tracklist::size_text formatting on the real file size, since
        // the encoded MP3s vary in size.
        return tracklist::size_text(static_cast<std::int64_t>(fs::file_size(file)), {});
    }

    std::string tagged_;
    std::string plain_;
    std::string sound_;
};

TEST_F(EntryInformation, PanelShowsTheFirstSelectedEntry) {
    open_window();
    add_entries({sound_, tagged_, plain_});
    // 0 + 45 + 20 = 65 seconds, shown as "1:5 min": minutes, then seconds without a leading zero.
    EXPECT_EQ(label("Label20"), "Complete Playtime: 1:5 min");

    // Rows 2 and 1 are passed in that order, but the panel shows row 1, the first in list order.
    select_rows({2, 1});
    EXPECT_EQ(panel(), "Title|Artist|Album|2001|Jazz|Note|Playtime: 0:45 min|Current File size: " +
                           size_text(tagged_) + "|MP3|");
    select_rows({2});
    EXPECT_EQ(panel(), "plain.mp3||||||Playtime: 0:20 min|Current File size: " + size_text(plain_) + "|MP3|");
    select_rows({0});
    // The wav has no tags and no format, so only its name, a 0:0 playtime and its size are filled.
    EXPECT_EQ(panel(), "sound.wav||||||Playtime: 0:0 min|Current File size: 1.00 MB||");

    // With nothing selected the panel keeps what it shows.
    select_rows({});
    EXPECT_EQ(label("Label12"), "sound.wav");
}

TEST_F(EntryInformation, SizeOfTheSelection) {
    open_window();
    // tagged_ is added twice, so the list's playtime is 45 + 20 + 45 = 110 seconds, "1:50 min".
    add_entries({sound_, tagged_, plain_, tagged_});
    // Turning the option on with nothing selected shows 0.00 MB, with the label's trailing space.
    trigger("SizefromselectMP3s1");
    EXPECT_EQ(label("Label16"), "Complete size selected files: 0.00 MB ");
    EXPECT_EQ(label("Label20"), "Complete Playtime: 1:50 min");  // nothing selected: the list's stays

    select_rows({0, 1});
    EXPECT_TRUE(child<QAction>("SizefromselectMP3s1")->isChecked());
    // The selection's size is the wav's 1048576 bytes plus the tagged file's size, formatted as
    // one total.
    EXPECT_EQ(label("Label16"),
              "Complete size selected files: " +
                  tracklist::size_text(1048576 + static_cast<std::int64_t>(fs::file_size(tagged_)), {}) +
                  " ");
    // Only the tagged file has a playtime, so the selection's playtime is 0:45.
    EXPECT_EQ(label("Label20"), "Complete Playtime: 0:45 min");
    select_rows({0});  // no playtime in the selection: the last one stays
    EXPECT_EQ(label("Label16"), "Complete size selected files: 1.00 MB ");
    EXPECT_EQ(label("Label20"), "Complete Playtime: 0:45 min");

    trigger("SizefromselectMP3s1");
    // Turning the option off blanks the selection size, but the playtime stays at the selection's
    // value until update_totals counts the whole list again.
    EXPECT_EQ(label("Label16"), "");
    EXPECT_EQ(label("Label20"), "Complete Playtime: 0:45 min");
    window_->update_totals();
    EXPECT_EQ(label("Label20"), "Complete Playtime: 1:50 min");
}

class NoPlaytime : public testing_support::MainWindowFixture {};

TEST_F(NoPlaytime, OnlyFilesWithoutPlaytimeLeaveThePlaytimeEmpty) {
    open_window();
    const std::string sound = files_.write_sized("sound.wav", 1048576).string();
    add_entries({sound, sound});
    EXPECT_EQ(label("Label15"), "Complete Size: 2.00 MB");
    // Two copies of a wav add up to 2.00 MB, but with no playtime in any file the playtime line is
    // empty rather than "0:0 min".
    EXPECT_EQ(label("Label20"), "");
}

TEST(EntryInformationAtStart, OptionFromTheOptionsFileShowsTheEmptySelection) {
    testing_support::TempDir app_dir;
    // The options file sits at the application path plus ".cfg"; its first line, TRUE, turns the
    // selection-size option on while the window is built.
    app_dir.write("zumarotrackferry.cfg", "TRUE\r\nFALSE\r\nFALSE\r\n");
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
    testing_support::CountingEventPump pump;
    testing_support::MemorySettingsStore settings;
    TForm1 window(app::AppEnvironment{app_dir / "zumarotrackferry", {}, dialogs, shell, pump, settings});
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("SizefromselectMP3s1"))->isChecked());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label16"))->text(),
              QStringLiteral("Complete size selected files: 0.00 MB "));
}

}  // namespace
