// Playlists reach the track list through the window's commands: the open
// dialog, the command line, the recent list and drops.
#include <QAction>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "fake_seams.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using seams::FilePick;

// Puts two files of 1 MiB each under Music, so any playlist that lists both gives "2 songs" and
// "2.00 MB".
class PlaylistCommandsTest : public testing::Test {
protected:
    PlaylistCommandsTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // 1048576 bytes is 1 MiB, and two of them show as "Complete Size: 2.00 MB".
        music_.write_sized("Music/a.mp3", 1048576);
        music_.write_sized("Music/b.mp3", 1048576);
    }
    ~PlaylistCommandsTest() override { fs::current_path(start_folder_); }

    TForm1& open_window(std::vector<std::string> arguments = {}) {
        // The environment is filled in by position: executable, command-line arguments, dialogs,
        // shell, event pump, settings.
        window_ = std::make_unique<TForm1>(app::AppEnvironment{app_dir_ / "zumarotrackferry", std::move(arguments),
                                                               dialogs_, shell_, pump_, settings_});
        return *window_;
    }
    void choose_in_open_dialog(const fs::path& file) { dialogs_.file_picks.push_back(FilePick{{file.string()}, 1}); }
    void add_playlist() { window_->findChild<QAction*>(QStringLiteral("AddPlaylist1"))->trigger(); }
    std::string label(const char* name) {
        return window_->findChild<QLabel*>(QString::fromUtf8(name))->text().toStdString();
    }
    std::vector<std::string> entries() { return window_->track_list().entries(); }
    std::string music(const char* name) const { return (music_.path() / "Music" / name).string(); }

    fs::path start_folder_ = fs::current_path();
    testing_support::TempDir app_dir_;
    testing_support::TempDir music_;
    testing_support::ScriptedDialogs dialogs_;
    testing_support::RecordingShell shell_;
    testing_support::CountingEventPump pump_;
    testing_support::MemorySettingsStore settings_;
    std::unique_ptr<TForm1> window_;
};

TEST_F(PlaylistCommandsTest, AddPlaylistAppendsExistingFilesAndRefreshesTotals) {
    // Paths are relative to the Lists folder and lines end in CRLF. missing.mp3 does not exist and
    // is left out of the list.
    const auto playlist = music_.write("Lists/mix.m3u", "#EXTM3U\r\n../Music/a.mp3\r\nmissing.mp3\r\n../Music/b.mp3\r\n");
    open_window();
    choose_in_open_dialog(playlist);
    add_playlist();

    EXPECT_EQ(entries(), (std::vector<std::string>{music("a.mp3"), music("b.mp3")}));
    EXPECT_EQ(label("Label1"), "Altogether : 2 songs");
    EXPECT_EQ(label("Label15"), "Complete Size: 2.00 MB");
    // After loading, the current folder is the playlist's own folder.
    EXPECT_EQ(fs::current_path(), fs::canonical(playlist.parent_path()));
    EXPECT_TRUE(dialogs_.shown.empty());

    const auto& request = dialogs_.file_requests.at(0);
    // The open dialog offers seven filters. Only the first and sixth descriptions are pinned here.
    ASSERT_EQ(request.filters.size(), 7u);
    EXPECT_EQ(request.filters[0].description, "Winamp *.m3u");
    EXPECT_EQ(request.filters[5].description, "MediaPlayer Classic (HC)");

    // The same playlist again lists its entries again.
    choose_in_open_dialog(playlist);
    add_playlist();
    // Loading the same list again does not drop duplicates: 2 + 2 gives 4 songs.
    EXPECT_EQ(window_->song_count(), 4);
}

TEST_F(PlaylistCommandsTest, EveryFormatLoadsThroughTheOpenCommand) {
    // Playlists as the players write them, on Windows too ("\\" separators).
    fs::copy_file(testing_support::built_program("HTML.ini"), app_dir_ / "HTML.ini");
    // a is written with backslashes and b with forward slashes, so each format is read with both
    // separators.
    const std::string both = "../Music/b.mp3";
    const struct {
        const char* name;
        std::string bytes;
    } playlists_by_format[] = {
        {"mix.m3u", "#EXTM3U\r\n#EXTINF:1,A - a\r\n..\\Music\\a.mp3\r\n#EXTINF:1,B - b\r\n" + both + "\r\n"},
        {"mix.pls", "[playlist]\r\nFile1=..\\Music\\a.mp3\r\nTitle1=a\r\nFile2=" + both +
                        "\r\nNumberOfEntries=2\r\nVersion=2\r\n"},
        {"mix.wpl", "<?wpl version=\"1.0\"?>\r\n<smil>\r\n<body>\r\n<seq>\r\n"
                    "<media src=\"..\\Music\\a.mp3\" tid=\"{1}\"/>\r\n<media src=\"" + both +
                        "\"/>\r\n</seq>\r\n</body>\r\n</smil>\r\n"},
        {"mix.mpcpl", "MPCPLAYLIST\r\n1,type,0\r\n1,filename,..\\Music\\a.mp3\r\n2,type,0\r\n2,filename," +
                          both + "\r\n"},
        {"mix.fpl", std::string("\xE1\xA0\x9C\x91", 4) + std::string(20, '\0') + "file://" + music("a.mp3") +
                        std::string(1, '\0') + "file://" + music("b.mp3") + std::string(1, '\0')},
    };
    // Each format gets a fresh window, so the entries come from that playlist alone.
    for (const auto& playlist : playlists_by_format) {
        open_window();
        choose_in_open_dialog(music_.write(std::string("Lists/") + playlist.name, playlist.bytes));
        add_playlist();
        EXPECT_EQ(entries(), (std::vector<std::string>{music("a.mp3"), music("b.mp3")})) << playlist.name;
        EXPECT_EQ(label("Label1"), "Altogether : 2 songs") << playlist.name;
    }
    // If a dialog was shown, its first text is printed to explain the failure.
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.texts().front();
}

TEST_F(PlaylistCommandsTest, UnrecognisedFirstLineIsReportedThenReadAsM3u) {
    // Bytes before "#EXTM3U" make the first line unrecognised. The file is reported once as not a
    // standard list and is still read line by line, with paths relative to its own folder.
    const auto playlist = music_.write("Music/marked.m3u", "\xEF\xBB\xBF#EXTM3U\na.mp3\n");
    open_window();
    choose_in_open_dialog(playlist);
    add_playlist();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "message");
    EXPECT_EQ(dialogs_.shown[0].text, "NOT a standard Winamp list");
    EXPECT_EQ(entries(), std::vector<std::string>{music("a.mp3")});
}

TEST_F(PlaylistCommandsTest, CancelledDialogStillRefreshesTotals) {
    open_window();
    dialogs_.file_picks.push_back(std::nullopt);
    add_playlist();
    EXPECT_TRUE(entries().empty());
    // Cancelling loads nothing, but the totals are still refreshed, to 0.00 MB.
    EXPECT_EQ(label("Label15"), "Complete Size: 0.00 MB");
}

TEST_F(PlaylistCommandsTest, UnreadablePlaylistIsReportedAndLeavesTheListAsItWas) {
    open_window();
    // A folder named folder.m3u passes the dialog but cannot be read as a file.
    fs::create_directory(music_ / "folder.m3u");
    choose_in_open_dialog(music_ / "folder.m3u");
    add_playlist();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(label("Label15"), "");  // the refresh is skipped too
}

TEST_F(PlaylistCommandsTest, ItunesMissingFilesAreReportedInABox) {
    const auto playlist = music_.write(
        "Library.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>Tracks</key><dict>\n"
        "<key>Location</key><string>file://localhost" + music("a.mp3") + "</string>\n"
        "<key>Location</key><string>file://localhost/gone/x.mp3</string>\n"
        "</dict></dict></plist>\n");
    open_window();
    choose_in_open_dialog(playlist);
    add_playlist();
    // Missing files stay in the list; one box says so.
    EXPECT_EQ(entries(), (std::vector<std::string>{music("a.mp3"), "/gone/x.mp3"}));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // Both the missing and the present file are listed. One message box with the caption "Not
    // exists" covers every missing location.
    EXPECT_EQ(dialogs_.shown[0].text, "One or more files not exists");
    EXPECT_EQ(dialogs_.shown[0].caption, "Not exists");
}

TEST_F(PlaylistCommandsTest, CommandLineLoadsOnlyAnExactM3uOrPlsExtension) {
    // Two files whose names differ only in case, so the test also needs a case-sensitive
    // filesystem.
    music_.write("Music/list.m3u", "a.mp3\nb.mp3\n");
    music_.write("Music/LIST.M3U", "a.mp3\nb.mp3\n");

    open_window({music("list.m3u")});
    EXPECT_EQ(entries(), (std::vector<std::string>{music("a.mp3"), music("b.mp3")}));
    EXPECT_EQ(label("Label15"), "Complete Size: 2.00 MB");

    // The upper-case extension is not loaded, but the totals are still refreshed to 0.00 MB.
    open_window({music("LIST.M3U")});
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(label("Label15"), "Complete Size: 0.00 MB");

    // With two arguments, nothing is loaded and Label15 stays empty, so even the refresh does not
    // happen.
    open_window({music("list.m3u"), music("list.m3u")});
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(label("Label15"), "");
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(PlaylistCommandsTest, RecentAndDroppedPlaylists) {
    open_window();
    // A recent playlist that no longer exists is ignored without a dialog.
    window_->HistoryList1Click((music_ / "gone.m3u").string());
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(dialogs_.shown.empty());

    music_.write("Music/recent.m3u", "#EXTM3U\na.mp3\n");
    window_->HistoryList1Click(music("recent.m3u"));
    EXPECT_EQ(entries(), std::vector<std::string>{music("a.mp3")});

    // A dropped playlist is appended to the list, so a is listed twice.
    EXPECT_TRUE(window_->load_dropped_playlist(music("recent.m3u")));
    EXPECT_EQ(window_->song_count(), 2);
    // Twelve bytes: four header bytes, two zero bytes, then "binary". load_dropped_playlist
    // returns false for it and the count stays at 2.
    music_.write("Music/list.fpl", std::string("\xE1\xA0\x9C\x91\x00\x00binary", 12));
    EXPECT_FALSE(window_->load_dropped_playlist(music("list.fpl")));  // becomes a track
    EXPECT_EQ(window_->song_count(), 2);
}

}  // namespace
