// The "Copy/Sa&ve" commands and the "History" menu driven headless: dialogs
// answered by script, files and labels checked.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "../tags/id3v1_fixtures.h"
#include "../tags/mpeg_fixtures.h"
#include "audio/measurement.h"
#include "copy/advanced_copy_dialog.h"
#include "exfat_stick.h"
#include "fake_seams.h"
#include "ffmpeg_songs.h"
#include "platform/file_copy.h"
#include "platform/safe_file_writer.h"
#include "temp_dir.h"
#include "texts/readable_size.h"

namespace {

namespace fs = std::filesystem;
using seams::FilePick;
using testing_support::read_file;

// Builds song bytes as six MPEG frames followed by an ID3v1 block whose album field is `album`.
// The album-based commands ("Copyvia1") read that field to choose the song's folder, so
// mp3_with_album("Best") ends up under stick/Best.
std::string mp3_with_album(const std::string& album) {
    return mpeg_fixtures::cbr_frames(6) + id3v1_fixtures::id3v1_block("Title", 0, '\xFF', "", album);
}

// A copy runs on a worker and talks to the window through queued calls. While
// installed, this runs `look` on the GUI thread before each queued call the
// window receives, so a test sees every state the window passes through while
// a copy runs, and acts on it as a user would.
class WhileCopying : public QObject {
public:
    // Installing on qApp makes the filter see events for every object, the window included. Tests
    // put the watcher in its own braces so that it stops looking before the checks that follow the
    // copy.
    explicit WhileCopying(std::function<void()> look) : look_(std::move(look)) {
        qApp->installEventFilter(this);
    }
    // Removing the filter on scope exit keeps later events from calling a `look_` whose captured
    // references have already gone out of scope.
    ~WhileCopying() override { qApp->removeEventFilter(this); }

protected:
    // Only MetaCall events, the ones that deliver queued invocations, run `look_`. The `looking_`
    // flag stops `look_` from nesting when the actions it triggers cause more queued calls to be
    // delivered while it is still running.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall && !looking_) {
            looking_ = true;
            look_();
            looking_ = false;
        }
        // Returning false lets every event reach its receiver as usual, so the filter only watches
        // and never swallows a call.
        return false;
    }

private:
    std::function<void()> look_;
    // Set only while `look_` runs; it is the re-entry guard checked above.
    bool looking_ = false;
};

// Each test gets fresh temporary folders for the application files, the source music and the
// target, plus scripted fakes for dialogs, shell, event pump and settings. Every dialog the window
// opens takes the next scripted answer from `dialogs_`.
class MainWindowCopyTest : public testing::Test {
protected:
    // The stick folder is made before any copy, because several tests expect the target to exist
    // and to start out empty. The cover in Music/Pop goes along with songs from that folder, as
    // the "front" check on stick/Folder.jpg shows.
    MainWindowCopyTest() {
        fs::create_directory(stick());
        music_.write("Music/Pop/Folder.jpg", "front");
    }
    // Loading a playlist moves into its folder, which goes with the test.
    ~MainWindowCopyTest() override { fs::current_path(start_folder_); }

    // Assigning a new window destroys the previous one, so a test can reopen the window. It uses
    // the same `settings_` store and app folder, which is how choices saved by a closed window
    // reach the next one. update_song_count fills Label1 with the "Altogether : n songs" caption
    // that the checks below compare against.
    TForm1& open_window(const std::vector<std::string>& entries) {
        window_ = std::make_unique<TForm1>(
            app::AppEnvironment{app_dir_ / "zumarotrackferry", {}, dialogs_, shell_, pump_, settings_});
        window_->track_list().append(entries);
        window_->update_song_count();
        return *window_;
    }
    // Writes the song under Music/ and returns its full path. The default content is "audio of "
    // followed by the relative name (for example "audio of Pop/a.mp3"), so a copy's origin can be
    // read back from the copy. Passing empty bytes also gives the default text.
    std::string song(const std::string& name, const std::string& bytes = "") {
        return music_.write("Music/" + name, bytes.empty() ? "audio of " + name : bytes).string();
    }
    // Commands are found by their QAction object name, so the string passed in must match the
    // window's name exactly.
    void trigger(const char* name) { window_->findChild<QAction*>(QString::fromUtf8(name))->trigger(); }
    // A left click on the song-count label Label1 is how these tests break a running copy.
    void click_song_count() {
        QTest::mouseClick(window_->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    }
    std::string label(const char* name) {
        return window_->findChild<QLabel*>(QString::fromUtf8(name))->text().toStdString();
    }
    // With no name this returns the stick folder itself. Otherwise the name is joined under it,
    // and the name may hold subfolders such as "Best/a.mp3".
    std::string stick(const std::string& name = "") const {
        return name.empty() ? (target_ / "stick").string() : (target_ / "stick" / name).string();
    }
    // Queues one answer for the next save dialog. In these tests filter 1 yields an .m3u playlist
    // and filter 2 a .wpl one: stick("mix") with filter 1 is written as mix.m3u.
    void answer_save_dialog(const std::string& path, int filter_index) {
        dialogs_.file_picks.push_back(FilePick{{path}, filter_index});
    }
    // Idle after one end box whose first line is `end_title` (the counts and the problems follow it).
    void expect_idle_after(const std::string& end_title) {
        // After a copy the caption goes back to the song count, and the counter label Label18 is
        // blank again.
        EXPECT_EQ(label("Label1"), "Altogether : " + std::to_string(window_->song_count()) + " songs");
        EXPECT_EQ(label("Label18"), "");
        // The window is never shown here, so the bar is asked whether it was hidden.
        EXPECT_TRUE(window_->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
        // A break request must not outlive the copy it stopped, or the next command would stop at
        // once.
        EXPECT_FALSE(window_->break_flag());
        ASSERT_FALSE(dialogs_.shown.empty());
        const auto& shown = dialogs_.shown.back();
        // Only the first line is compared: "Copy is finished\r\n3 copied" gives "Copy is
        // finished". A text without "\r\n" makes find return npos, so the whole text is kept.
        EXPECT_EQ(shown.text.substr(0, shown.text.find("\r\n")), end_title);
        EXPECT_EQ(shown.caption, "Description");
        EXPECT_EQ(shown.icon, seams::MessageIcon::Information);
    }
    // Separators show up as "-", so a menu reads, for example, {"Delete history list", "-",
    // "new.m3u"}.
    std::vector<std::string> history_captions() {
        std::vector<std::string> captions;
        for (QAction* item : window_->findChild<QMenu*>(QStringLiteral("History"))->actions())
            captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        return captions;
    }

    // Captured before any playlist load changes the working folder, so the destructor can return
    // to it.
    fs::path start_folder_ = fs::current_path();
    testing_support::TempDir app_dir_;
    testing_support::TempDir music_;
    testing_support::TempDir target_;
    testing_support::ScriptedDialogs dialogs_;
    testing_support::RecordingShell shell_;
    testing_support::CountingEventPump pump_;
    testing_support::MemorySettingsStore settings_;
    // Declared last, so it is destroyed before the fakes and folders declared above it.
    std::unique_ptr<TForm1> window_;
};

TEST_F(MainWindowCopyTest, CopyFilesFromPlaylistShowsTheBreakTextAndEndsIdle) {
    open_window({song("Pop/a.mp3"), song("Pop/b.mp3")});
    std::vector<std::string> seen;
    {
        // Each queued call records "Label1|Label18", which lets the test see the captions the
        // window shows during the copy and not just after it.
        const WhileCopying watch([&] { seen.push_back(label("Label1") + "|" + label("Label18")); });
        // The folder dialog takes its answers from this queue in order.
        dialogs_.folders = {stick()};
        trigger("Copyfilesfromplaylist1");
    }

    EXPECT_EQ(read_file(stick("a.mp3")), "audio of Pop/a.mp3");
    EXPECT_EQ(read_file(stick("Folder.jpg")), "front");
    ASSERT_FALSE(seen.empty());
    // While the copy runs, Label1 shows the break text and this command writes no "COPY n:total"
    // counter into Label18.
    EXPECT_EQ(seen.front(), "Break copy|");  // no counter in this command
    EXPECT_EQ(dialogs_.folder_prompts, std::vector<std::string>{"Select folder"});
    expect_idle_after("Copy is finished");
    // The chosen folder is remembered and offered again next time.
    EXPECT_EQ(window_->target_folder(), stick());

    // Cancelling the folder dialog goes on with the remembered folder.
    dialogs_.folders = {std::nullopt};
    trigger("Copyfilesfromplaylist1");
    // The remembered folder was offered as the dialog's starting point and then used as the
    // target.
    EXPECT_EQ(dialogs_.preselected.back(), stick());
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, CopyFilesAndWplPlaylistInTheUnicodeForm) {
    // This mapping replaces "&" with "&amp;" in playlist lines, while the copied file keeps its
    // name R&B.mp3.
    app_dir_.write("Latin.ini", "&=&amp;\r\n");
    open_window({song("Pop/R&B.mp3"), song("Rock/c.mp3")});
    dialogs_.folders = {stick()};
    // Filter 2 turns stick("mix") into mix.wpl. The Yes below answers the question about the
    // Unicode form.
    answer_save_dialog(stick("mix"), 2);
    dialogs_.answers = {seams::MessageAnswer::Yes};
    trigger("Copyfilesplaylist1");

    EXPECT_TRUE(fs::exists(stick("R&B.mp3")));
    const std::string playlist = read_file(stick("mix.wpl"));
    // The copied songs are listed by name relative to the playlist, with "&" escaped through the
    // mapping above.
    EXPECT_NE(
        playlist.find("             <media src=\"R&amp;B.mp3\"/>\r\n             <media src=\"c.mp3\"/>\r\n"),
        std::string::npos);
    const auto& request = dialogs_.file_requests.at(0);
    EXPECT_EQ(request.title, "Playlist speichern als");
    EXPECT_EQ(request.initial_folder, stick());
    // Two filters are offered, and index 2 (counted from one) is the second entry, the .wpl one.
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[1].description, "Microsoft Player *.wpl");
    expect_idle_after("Copy is finished");
    EXPECT_EQ(dialogs_.texts().front(),
              "Want you use the new UNICODE format?\r\nMust be use in the new XP SP2 Player");

    // The save dialog keeps its last name and filter; "Copy playlist only" needs no target.
    answer_save_dialog(stick("mix.wpl"), 2);
    // The answer No to the Unicode question still writes a .wpl file, as the check below shows.
    dialogs_.answers = {seams::MessageAnswer::No};
    const std::size_t shown_before = dialogs_.shown.size();
    trigger("Copyplaylistonly1");
    EXPECT_EQ(dialogs_.file_requests.at(1).default_name, "mix");
    EXPECT_EQ(dialogs_.file_requests.at(1).initial_folder, stick());
    EXPECT_EQ(dialogs_.file_requests.at(1).filter_index, 2);
    // Playlist-only writes absolute source paths, since nothing is copied next to the playlist.
    // song() is called here just to build that path with the escaped ampersand; it also writes a
    // file under that name, and nothing reads it.
    EXPECT_NE(read_file(stick("mix.wpl")).find("<media src=\"" + song("Pop/R&amp;B.mp3") + "\"/>"),
              std::string::npos);
    // Playlist-only shows only the Unicode question and no end message.
    EXPECT_EQ(dialogs_.shown.size(), shown_before + 1);  // only the question: no end message
    EXPECT_EQ(label("Label1"), "Altogether : 2 songs");
}

TEST_F(MainWindowCopyTest, RecentListTakesEveryPlaylistOnceItIsWritten) {
    open_window({song("Pop/a.mp3")});
    // Filter 1 adds no second extension to a name that already ends in .m3u.
    answer_save_dialog(stick("new.m3u"), 1);
    trigger("Copyplaylistonly1");
    EXPECT_EQ(history_captions(), (std::vector<std::string>{"Delete history list", "-", "new.m3u"}));

    // Saving the same path again adds no second entry to the list.
    answer_save_dialog(stick("new.m3u"), 1);
    trigger("Copyplaylistonly1");
    EXPECT_EQ(history_captions(), (std::vector<std::string>{"Delete history list", "-", "new.m3u"}));
    // A playlist-only m3u holds the header lines and then the absolute path of each song.
    EXPECT_EQ(read_file(stick("new.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n" + song("Pop/a.mp3") + "\r\n");

    // Kept when the window closes, loaded by the next one, and a click loads it.
    window_->close();
    open_window({});
    EXPECT_EQ(history_captions(), (std::vector<std::string>{"Delete history list", "-", "new.m3u"}));
    // The last action in the History menu is the playlist entry, and triggering it loads that
    // playlist into the track list.
    window_->findChild<QMenu*>(QStringLiteral("History"))->actions().back()->trigger();
    EXPECT_EQ(window_->track_list().entries(), std::vector<std::string>{song("Pop/a.mp3")});

    // Clearing the list leaves only the delete command, without the separator.
    trigger("Deletehistorylist1");
    EXPECT_EQ(history_captions(), std::vector<std::string>{"Delete history list"});
    window_->close();
    // Only the window's own size and place stay in the settings.
    for (const auto& entry : settings_.values)
        EXPECT_EQ(entry.first.first.find("MRUList"), std::string::npos) << entry.first.first;
}

TEST_F(MainWindowCopyTest, ExportSelectedCountsPositionsOfTheWholeList) {
    std::vector<std::string> entries;
    // Twenty songs named 1.mp3 to 20.mp3, so a song's position in the list matches its name.
    for (int i = 1; i <= 20; ++i) entries.push_back(song("Pop/" + std::to_string(i) + ".mp3"));
    open_window(entries);
    // The selection is zero-based: rows 2, 8 and 14 are the songs 3.mp3, 9.mp3 and 15.mp3.
    window_->track_list().set_selection({2, 8, 14});
    std::vector<std::string> counters;
    const WhileCopying watch([&] {
        const std::string counter = label("Label18");
        // Only changes are recorded, because the same counter stays up across several queued
        // calls.
        if (!counter.empty() && (counters.empty() || counters.back() != counter)) counters.push_back(counter);
    });
    dialogs_.folders = {stick()};
    answer_save_dialog(stick("sel"), 1);
    trigger("Exportselectedfilesonly2");

    // An exported selection lists only the chosen songs, with no line naming the program.
    EXPECT_EQ(read_file(stick("sel.m3u")), "#EXTM3U\r\n3.mp3\r\n9.mp3\r\n15.mp3\r\n");
    EXPECT_EQ(counters,
              (std::vector<std::string>{"COPY 3:20", "COPY 9:20", "COPY 15:20", "Writing to the target..."}));
    EXPECT_FALSE(fs::exists(stick("1.mp3")));
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, BreakByClickingTheSongCountOrClosingTheWindow) {
    // The song in the middle is large enough (sparse: it takes no room here)
    // that its copy is still running when the window acts on its counter.
    const std::string big = music_.write("Music/Pop/big.mp3", "").string();
    // 512 MiB, set by resizing an empty file, so it costs no disk space; copying it takes long
    // enough for the break to land while it is in progress.
    fs::resize_file(big, std::uintmax_t{512} << 20);
    const struct {
        const char* how;
        std::function<void()> act;
    } cases[] = {
        {"click", [&] { click_song_count(); }},
        {"close", [&] { window_->close(); }},
    };
    // Each case starts from an empty stick and a new window, so the leftovers of one break cannot
    // hide those of the other.
    for (const auto& c : cases) {
        fs::remove_all(stick());
        fs::create_directory(stick());
        open_window({song("Pop/a.mp3"), big, song("Pop/c.mp3")});
        bool acted = false;
        {
            const WhileCopying watch([&] {
                // The action runs once, while the second song is being copied. std::exchange sets
                // `acted` and returns its old value, so a later call with the same counter does
                // nothing.
                if (label("Label18") == "COPY 2:3" && !std::exchange(acted, true)) c.act();
            });
            dialogs_.folders = {stick()};
            answer_save_dialog(stick("mix"), 1);
            trigger("Copyfilesplaylist1");
        }
        EXPECT_TRUE(acted) << c.how;
        EXPECT_TRUE(fs::exists(stick("a.mp3"))) << c.how;
        EXPECT_FALSE(fs::exists(stick("big.mp3"))) << c.how;
        EXPECT_FALSE(fs::exists(stick("c.mp3"))) << c.how;
        // a.mp3, mix.m3u and the record of what was made: nothing left of the broken copy.
        EXPECT_EQ(std::distance(fs::directory_iterator(stick()), fs::directory_iterator()), 3) << c.how;
        // It names only the song that is there.
        EXPECT_EQ(read_file(stick("mix.m3u")),
                  "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\na.mp3\r\n");
        // Both ways of breaking end with the "Break copy" box and leave the window idle.
        expect_idle_after("Break copy");
    }

    // A click while the copies are being flushed to the medium breaks nothing.
    fs::remove_all(stick());
    fs::create_directory(stick());
    open_window({song("Pop/a.mp3"), song("Pop/c.mp3")});
    const WhileCopying watch([&] {
        if (label("Label18") == "Writing to the target...") click_song_count();
    });
    dialogs_.folders = {stick()};
    answer_save_dialog(stick("mix"), 1);
    trigger("Copyfilesplaylist1");
    EXPECT_TRUE(fs::exists(stick("c.mp3")));
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, TheListCanChangeWhileACopyRuns) {
    const std::vector<std::string> songs = {song("Pop/a.mp3"), song("Pop/b.mp3"), song("Pop/c.mp3")};
    open_window(songs);
    bool acted = false;
    {
        const WhileCopying watch([&] {
            // Acts once, at the first song: it empties the list (Yes answers the confirmation) and
            // then asks for a second copy while the first is still running.
            if (label("Label18") != "COPY 1:3" || std::exchange(acted, true)) return;
            dialogs_.answers = {seams::MessageAnswer::Yes};
            trigger("DeleteAll1");
            // A second copy command while one runs does nothing: it asks for no folder.
            trigger("Copyfilesfromplaylist1");
        });
        dialogs_.folders = {stick()};
        answer_save_dialog(stick("mix"), 1);
        trigger("Copyfilesplaylist1");
    }
    ASSERT_TRUE(acted);
    // The pass went on with the list as it was when it began.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) EXPECT_TRUE(fs::exists(stick(name))) << name;
    EXPECT_EQ(read_file(stick("mix.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\na.mp3\r\nb.mp3\r\nc.mp3\r\n");
    // Only the first command asked for a folder, which shows the second one was ignored.
    EXPECT_EQ(dialogs_.folder_prompts.size(), 1u);
    EXPECT_EQ(dialogs_.texts().back(), "Copy is finished\r\n3 copied");
    // After the copy, the list keeps the deletion made while the copy ran.
    EXPECT_TRUE(window_->track_list().entries().empty());
    // The emptied list keeps its blank count: the caption from before the copy does not come back.
    EXPECT_EQ(label("Label1"), "");
    EXPECT_EQ(label("Label18"), "");
}

TEST_F(MainWindowCopyTest, CopyViaAlbumAndTheErrorListMessage) {
    // A plain file named Sub inside stick/Blocked means the album "Blocked\\Sub" cannot become a
    // folder. That song is therefore copied to the root and logged.
    fs::create_directory(stick("Blocked"));
    target_.write("stick/Blocked/Sub", "x");  // a file where a folder must go
    open_window({song("Pop/a.mp3", mp3_with_album("Best")),
                 song("Rock/b.mp3", mp3_with_album("Blocked\\Sub")), song("Rock/c.mp3")});
    dialogs_.folders = {stick()};
    trigger("Copyvia1");

    EXPECT_TRUE(fs::exists(stick("Best/a.mp3")));
    // The cover follows a.mp3 into its album folder.
    EXPECT_TRUE(fs::exists(stick("Best/Folder.jpg")));
    EXPECT_TRUE(fs::exists(stick("b.mp3")));
    // The playlist is written as playlist.m3u with each song's path relative to the target, album
    // folder included.
    EXPECT_EQ(read_file(stick("playlist.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\nBest/a.mp3\r\nb.mp3\r\nc.mp3\r\n");
    // error.txt lists the full source path of each song that had to go to the root, one per line.
    EXPECT_EQ(read_file(stick("error.txt")), song("Rock/b.mp3", mp3_with_album("Blocked\\Sub")) + "\r\n");
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"Copy is finished\r\n3 copied\r\n\r\n"
                                       "1 file must be copy in the root folder, see error.txt"});
}

TEST_F(MainWindowCopyTest, AdvancedCopyThroughItsDialog) {
    open_window({song("Pop/a.mp3"), song("Rock/b.mp3")});
    dialogs_.folders = {stick()};
    // A window answer runs while the modal dialog is open. It checks the dialog's defaults and
    // then fills it in as a user would.
    dialogs_.window_answers.push_back([&] {
        auto* dialog = window_->findChild<TAdvanced_copy*>(QStringLiteral("Advanced_copy"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Advanced Copy");
        EXPECT_EQ(dialog->Edit2->text().toStdString(), "playlist.m3u");
        // The second layout option is the one ticked by default.
        EXPECT_TRUE(dialog->option_items[1]->isChecked());
        EXPECT_EQ(dialog->option_items[0]->text().toStdString(), "Copy and keep original folder structure");
        // Button1 opens the folder dialog, which takes the queued stick() answer into the target
        // field.
        dialog->Button1->click();  // the folder dialog fills the target
        dialog->option_items[0]->setChecked(true);
        // Numbering all files adds a prefix: a.mp3 becomes 1_a.mp3.
        dialog->number_all_files->setChecked(true);
        dialog->BitBtn1->click();
    });
    trigger("AdvancedCopy1");

    // Keeping the folder structure rebuilds the source path under the target. The expected path is
    // the source path of the numbered name with the leading "/" removed, for example
    // "/a/b/Music/Pop/1_a.mp3" becomes "a/b/Music/Pop/1_a.mp3". song() also writes that source
    // file as a side effect.
    const std::string tree = song("Pop/1_a.mp3").substr(1);
    EXPECT_TRUE(fs::exists(stick(tree)));
    EXPECT_TRUE(fs::exists(stick(fs::path(tree).parent_path() / "Folder.jpg")));
    // The playlist names the copy by that same relative path.
    EXPECT_NE(read_file(stick("playlist.m3u")).find(tree + "\r\n"), std::string::npos);
    EXPECT_EQ(dialogs_.windows_shown, std::vector<std::string>{"Advanced_copy"});
    EXPECT_EQ(window_->target_folder(), stick());
    expect_idle_after("Copy is finished");

    // The dialog offers what it was confirmed with; Abort copies nothing and forgets nothing.
    fs::remove_all(stick());
    // The dialog is opened twice. Each time it must show the last confirmed choice, and each time
    // it changes fields and is aborted with BitBtn2. The second opening proves that the first
    // abort stored none of the changes.
    for (int opening = 0; opening < 2; ++opening) {
        dialogs_.window_answers.push_back([&] {
            auto* dialog = window_->findChild<TAdvanced_copy*>(QStringLiteral("Advanced_copy"));
            EXPECT_EQ(dialog->Edit1->text().toStdString(), stick());
            EXPECT_TRUE(dialog->option_items[0]->isChecked());
            EXPECT_TRUE(dialog->number_all_files->isChecked());
            dialog->Edit1->setText(QStringLiteral("/elsewhere"));
            dialog->option_items[2]->setChecked(true);
            dialog->BitBtn2->click();
        });
        trigger("AdvancedCopy1");
    }
    // Neither aborted opening copied anything, so the stick removed above was not made again.
    EXPECT_FALSE(fs::exists(stick()));
}

TEST_F(MainWindowCopyTest, AdvancedCopysChoicesAreSavedWithTheOptions) {
    open_window({song("Pop/a.mp3")});
    dialogs_.window_answers.push_back([&] {
        auto* dialog = window_->findChild<TAdvanced_copy*>(QStringLiteral("Advanced_copy"));
        dialog->Edit1->setText(QString::fromStdString(stick()));
        dialog->Edit2->setText(QStringLiteral("Lists/mix.m3u"));
        dialog->option_items[0]->setChecked(true);
        dialog->number_all_files->setChecked(true);
        dialog->BitBtn1->click();
    });
    trigger("AdvancedCopy1");
    // Saving the options writes the cfg file in the app folder under the same stem passed to the
    // window.
    trigger("Saveoption1");
    // The advanced target, playlist name, numbering and layout are stored next to the general
    // options. The first option button gives AdvancedLayout=0.
    EXPECT_EQ(read_file(app_dir_ / "zumarotrackferry.cfg"),
              "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\n"
              "RemoveWhatLeft=FALSE\r\nAdvancedTarget=" +
                  stick() +
                  "\r\nAdvancedPlaylist=Lists/mix.m3u\r\nAdvancedNumber=TRUE\r\nAdvancedLayout=0\r\n");

    // A new window reads the cfg back and offers the saved choice in the dialog.
    window_->close();
    open_window({song("Pop/a.mp3")});
    bool offered = false;
    dialogs_.window_answers.push_back([&] {
        auto* dialog = window_->findChild<TAdvanced_copy*>(QStringLiteral("Advanced_copy"));
        const copy::AdvancedChoice offered_choice = dialog->choice();
        EXPECT_EQ(offered_choice.target, stick());
        EXPECT_EQ(offered_choice.playlist_name, "Lists/mix.m3u");
        EXPECT_TRUE(offered_choice.number_all_files);
        // Layout 0 in the cfg comes back as KeepStructure, the layout of the first option button.
        EXPECT_EQ(offered_choice.layout, copy::AdvancedLayout::KeepStructure);
        offered = true;
        dialog->BitBtn2->click();
    });
    trigger("AdvancedCopy1");
    EXPECT_TRUE(offered);
}

TEST_F(MainWindowCopyTest, AdvancedCopyKeepsItsPlaylistInsideTheTarget) {
    open_window({song("Pop/a.mp3")});
    auto answer_with_playlist = [&](const char* name) {
        // Captures `name` by value, because the answer runs later, while trigger() is inside the
        // dialog.
        dialogs_.window_answers.push_back([this, name] {
            auto* dialog = window_->findChild<TAdvanced_copy*>(QStringLiteral("Advanced_copy"));
            dialog->Edit1->setText(QString::fromStdString(stick()));
            dialog->Edit2->setText(QString::fromUtf8(name));
            dialog->BitBtn1->click();
        });
    };
    // "../../x" under stick resolves to the parent of the target temp folder plus "x", which is
    // outside the target, so the name is refused.
    answer_with_playlist("../../x");
    trigger("AdvancedCopy1");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(
        dialogs_.shown[0].text,
        "The playlist name must name a file inside the target folder (no \"..\", not absolute): ../../x");
    EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Error);
    // The refusal comes before anything is written: the stick stays empty and nothing appears at
    // the resolved path outside it.
    EXPECT_TRUE(fs::is_empty(stick()));
    EXPECT_FALSE(fs::exists(target_.path().parent_path() / "x"));
    EXPECT_EQ(label("Label1"), "Altogether : 1 songs");

    answer_with_playlist("Lists/mix.m3u");
    trigger("AdvancedCopy1");
    EXPECT_TRUE(fs::exists(stick("a.mp3")));
    // A playlist in a subfolder refers to the songs relative to its own folder, hence "../a.mp3".
    EXPECT_EQ(read_file(stick("Lists/mix.m3u")),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n../a.mp3\r\n");
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, AdvancedCopyOffersToMakeAFolderThatIsNotThere) {
    // A plain file named "file" on the stick means stick/file/sub can never be made as a folder.
    target_.write("stick/file", "x");
    const struct {
        std::string target;
        seams::MessageAnswer answer;
        bool copied;
    } cases[] = {
        {stick("new/deeper"), seams::MessageAnswer::Yes, true},
        {stick("new/deeper"), seams::MessageAnswer::No, false},
        {stick("file/sub"), seams::MessageAnswer::Yes, false},  // cannot be made
    };
    for (const auto& c : cases) {
        fs::remove_all(stick("new"));
        // Resetting the scripted dialogs clears the answers and the records of the previous case.
        dialogs_ = {};
        open_window({song("Pop/a.mp3")});
        // Takes `c` by reference, which is fine because the answer runs inside trigger() within
        // the same loop pass.
        dialogs_.window_answers.push_back([this, &c] {
            auto* dialog = window_->findChild<TAdvanced_copy*>(QStringLiteral("Advanced_copy"));
            dialog->Edit1->setText(QString::fromStdString(c.target));
            dialog->BitBtn1->click();
        });
        dialogs_.answers = {c.answer};
        trigger("AdvancedCopy1");

        ASSERT_FALSE(dialogs_.shown.empty()) << c.target;
        const auto& question = dialogs_.shown[0];
        // The test's folders lie on the file system of /.
        EXPECT_EQ(question.text,
                  c.target +
                      " is not on a mounted drive: the copies would go to this computer's own disk. "
                      "Create it anyway?");
        EXPECT_EQ(question.icon, seams::MessageIcon::Question);
        EXPECT_EQ(question.buttons, seams::MessageButtons::YesNo);
        // The song and the playlist exist only when the folder was made and the copy ran.
        EXPECT_EQ(fs::exists(fs::path(c.target) / "a.mp3"), c.copied) << c.target;
        EXPECT_EQ(fs::exists(fs::path(c.target) / "playlist.m3u"), c.copied) << c.target;
        EXPECT_EQ(label("Label1"), "Altogether : 1 songs");
        if (c.copied) {
            expect_idle_after("Copy is finished");
        } else if (c.answer == seams::MessageAnswer::No) {
            EXPECT_EQ(dialogs_.shown.size(), 1u);  // no end message
            EXPECT_FALSE(fs::exists(stick("new")));
            // A declined folder is not remembered as the target.
            EXPECT_TRUE(window_->target_folder().empty());
        } else {
            ASSERT_EQ(dialogs_.shown.size(), 2u);  // the system's reason, and nothing copied
            // rfind(prefix, 0) == 0 checks that the text starts with "<target>: ", followed by the
            // system's reason.
            EXPECT_EQ(dialogs_.shown[1].text.rfind(c.target + ": ", 0), 0u) << dialogs_.shown[1].text;
            EXPECT_EQ(dialogs_.shown[1].icon, seams::MessageIcon::Error);
        }
    }
}

TEST_F(MainWindowCopyTest, SafeNamesOffKeepsEveryNameAsItIs) {
    open_window({song("Live: Part 1?/What?.mp3")});
    // The safe-names option is on in the defaults written to the cfg (SafeNames=TRUE), so this
    // trigger turns it off.
    window_->findChild<QAction*>(QStringLiteral("SafenamesforUSBsticks1"))->trigger();
    dialogs_.folders = {stick()};
    trigger("Copyfilesfromplaylist1");
    // With the option off, the "?" stays in the copied name; on this file system that name is
    // allowed.
    EXPECT_EQ(read_file(stick("What?.mp3")), "audio of Live: Part 1?/What?.mp3");
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, SafeNamesOnAStickMakeNamesTheStickHolds) {
    const testing_support::ExfatStick usb(target_);
    // The test is skipped when no exFAT stick could be set up, and why_not gives the reason.
    if (!usb.why_not().empty()) GTEST_SKIP() << usb.why_not();
    open_window({song("Live: Part 1?/What?.mp3")});
    dialogs_.folders = {usb.path().string()};
    trigger("Copyfilesfromplaylist1");
    // With safe names on, the "?" that exFAT cannot hold becomes "_".
    EXPECT_EQ(read_file(usb / "What_.mp3"), "audio of Live: Part 1?/What?.mp3");
    expect_idle_after("Copy is finished");

    // Switched off, the name stays as it is, and the stick refuses it.
    window_->findChild<QAction*>(QStringLiteral("SafenamesforUSBsticks1"))->trigger();
    fs::remove(usb / "What_.mp3");
    dialogs_.folders = {usb.path().string()};
    trigger("Copyfilesfromplaylist1");
    EXPECT_TRUE(fs::is_empty(usb.path()));
    // The refused copy is reported in the last message, which names the file.
    EXPECT_NE(dialogs_.texts().back().find("What?.mp3"), std::string::npos) << dialogs_.texts().back();
}

TEST_F(MainWindowCopyTest, VerifyReadsEveryCopyBackAndCountsInLabel18) {
    open_window({song("Pop/a.mp3"), song("Pop/b.mp3")});
    // Turns on reading every copy back after it is written.
    trigger("Verifycopiesonthetarget1");
    std::vector<std::string> counters;
    bool bar_while_verifying = false;
    {
        const WhileCopying watch([&] {
            const std::string counter = label("Label18");
            if (!counter.empty() && (counters.empty() || counters.back() != counter))
                counters.push_back(counter);
            const auto* bar = window_->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
            // Marks that, during verification, the progress bar was shown with a real range and
            // not left hidden or in busy mode.
            if (counter.starts_with("VERIFY") && !bar->isHidden() && bar->maximum() > 0)
                bar_while_verifying = true;
        });
        dialogs_.folders = {stick()};
        trigger("Copyfilesfromplaylist1");
    }
    // This command shows no COPY counter: the flush stage comes first, then one VERIFY step per
    // song.
    EXPECT_EQ(counters, (std::vector<std::string>{"Writing to the target...", "VERIFY 1:2", "VERIFY 2:2"}));
    EXPECT_TRUE(bar_while_verifying);
    EXPECT_EQ(read_file(stick("b.mp3")), "audio of Pop/b.mp3");
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, ADifferentFileUnderASongsNameIsKeptOrReplaced) {
    const std::string kept_text =
        "1 file at the target differs from its source and was kept (Options: \"Replace changed files on the "
        "target\" replaces it):\r\n" +
        stick("a.mp3");
    const struct {
        bool replace;
        std::string kept_there;
        std::vector<std::string> texts;
    } cases[] = {
        {false, "older", {"Copy ended with problems\r\n1 copied\r\n\r\n" + kept_text}},
        {true, "audio of Pop/a.mp3", {"Copy is finished\r\n2 copied"}},
    };
    for (const auto& c : cases) {
        // Each case starts with a different file already sitting under a.mp3 on the stick.
        target_.write("stick/a.mp3", "older");
        dialogs_ = {};
        open_window({song("Pop/a.mp3"), song("Pop/b.mp3")});
        // Replacing changed files is turned on only for the case that expects it.
        if (c.replace) trigger("Replacechangedfilesonthetarget1");
        dialogs_.folders = {stick()};
        trigger("Copyfilesfromplaylist1");
        EXPECT_EQ(read_file(stick("a.mp3")), c.kept_there) << c.replace;
        EXPECT_EQ(read_file(stick("b.mp3")), "audio of Pop/b.mp3") << c.replace;
        EXPECT_EQ(dialogs_.texts(), c.texts) << c.replace;
    }
}

// With "Remove from the target what left the list" the window asks once,
// before anything is copied; No copies and removes nothing.
TEST_F(MainWindowCopyTest, SongsThatLeftTheListGoOnlyWhenTheUserSaysYes) {
    const std::string a = song("Pop/a.mp3"), b = song("Pop/b.mp3"), c = song("Pop/c.mp3");
    open_window({a, b});
    dialogs_.folders = {stick()};
    // A first copy puts a.mp3, b.mp3 and the cover on the stick, so a later list holding only
    // c.mp3 leaves two songs behind.
    trigger("Copyfilesfromplaylist1");
    ASSERT_TRUE(fs::exists(stick("b.mp3")));
    for (const auto answer : {seams::MessageAnswer::No, seams::MessageAnswer::Yes}) {
        dialogs_ = {};
        open_window({c});
        // Each pass opens a new window with the list reduced to c.mp3 and turns the remove option
        // on in it.
        trigger("Removefromthetargetwhatleftthelist1");
        dialogs_.folders = {stick()};
        dialogs_.answers = {answer};
        trigger("Copyfilesfromplaylist1");
        ASSERT_FALSE(dialogs_.shown.empty());
        EXPECT_EQ(dialogs_.shown[0].text,
                  "2 songs on the target are no longer in the list. Remove them?\r\n\r\na.mp3\r\nb.mp3");
        EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Question);
        const bool removed = answer == seams::MessageAnswer::Yes;
        // After the No pass a and b are still there, so the Yes pass is asked about the same two
        // songs and removes them.
        EXPECT_EQ(fs::exists(stick("a.mp3")), !removed);
        EXPECT_EQ(fs::exists(stick("b.mp3")), !removed);
        EXPECT_TRUE(fs::exists(stick("c.mp3")));
        // The cover stays because c.mp3, from the same source folder, still uses it.
        EXPECT_TRUE(fs::exists(stick("Folder.jpg"))) << "the art of the song still there";
        expect_idle_after("Copy is finished");
    }
}

// A layout changed with the mirror on (a copy by album, then a flat copy of
// the same list, then by album again): every song is moved, nothing is asked.
TEST_F(MainWindowCopyTest, AChangedLayoutMovesTheSongsWithoutAQuestion) {
    const std::vector<std::string> sources = {song("Pop/a.mp3", mp3_with_album("Best")),
                                              song("Pop/b.mp3", mp3_with_album("Best")),
                                              song("Rock/c.mp3", mp3_with_album("Live"))};
    open_window(sources);
    trigger("Removefromthetargetwhatleftthelist1");
    // Reads a file's inode number, or 0 when lstat fails. An unchanged inode shows a file was
    // moved and not copied again.
    const auto inode = [](const std::string& path) {
        struct ::stat status {};
        return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const std::vector<std::string> albums = {"Best/a.mp3", "Best/b.mp3", "Live/c.mp3"};
    const std::vector<std::string> flat = {"a.mp3", "b.mp3", "c.mp3"};
    std::vector<ino_t> songs;
    // Runs one copy command with fresh dialogs and checks three things: that no question was
    // shown, that each song's copy at its place has the source bytes, and that every copy keeps
    // the inode recorded the first time. It also checks that the other layout's places are gone.
    const auto layout = [&](const char* command, const std::vector<std::string>& places) {
        dialogs_ = {};
        dialogs_.folders = {stick()};
        trigger(command);
        for (const auto& shown : dialogs_.shown)
            EXPECT_NE(shown.icon, seams::MessageIcon::Question) << shown.text;
        std::vector<ino_t> found;
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(read_file(stick(places[i])), read_file(sources[i])) << places[i];
            found.push_back(inode(stick(places[i])));
        }
        // The first pass records the inodes that the later passes are compared with.
        if (songs.empty()) songs = found;
        EXPECT_EQ(found, songs) << command << ": the same files, moved";
        // A flat pass must leave no album places behind, and an album pass no flat places.
        for (const std::string& place : places == flat ? albums : flat)
            EXPECT_FALSE(fs::exists(stick(place))) << place;
    };
    layout("Copyvia1", albums);
    layout("Copyfilesfromplaylist1", flat);
    // Once it is emptied of songs, the album folder goes too, its cover with it.
    EXPECT_FALSE(fs::exists(stick("Best"))) << "emptied, with its cover";
    layout("Copyvia1", albums);
    // Back in the album layout, the cover is copied again next to its songs.
    EXPECT_TRUE(fs::exists(stick("Best/Folder.jpg")));
}

// A copy edited on the stick stays when its song leaves the list, and the end says which.
TEST_F(MainWindowCopyTest, ACopyChangedOnTheStickIsKeptAndNamedAtTheEnd) {
    open_window({song("Pop/a.mp3"), song("Pop/b.mp3")});
    dialogs_.folders = {stick()};
    trigger("Copyfilesfromplaylist1");
    // Appends to the copy on the stick, so it no longer matches what was copied earlier.
    std::ofstream(stick("a.mp3"), std::ios::app) << " edited";
    dialogs_ = {};
    // The new list holds only c.mp3, which leaves a.mp3 and b.mp3 outside it.
    open_window({song("Pop/c.mp3")});
    trigger("Removefromthetargetwhatleftthelist1");
    dialogs_.folders = {stick()};
    dialogs_.answers = {seams::MessageAnswer::Yes};
    trigger("Copyfilesfromplaylist1");
    // The question names only b.mp3, and the changed a.mp3 is left out of it. The end box counts
    // the copy, the removal and the kept file, then names the kept file.
    EXPECT_EQ(dialogs_.texts(),
              (std::vector<std::string>{
                  "1 songs on the target are no longer in the list. Remove them?\r\n\r\nb.mp3",
                  "Copy is finished\r\n1 copied, 1 removed, 1 kept because changed\r\n\r\n"
                  "1 file copied earlier left the list but was changed on the target since, and was kept:\r\n"
                  "a.mp3"}));
    EXPECT_EQ(read_file(stick("a.mp3")), "audio of Pop/a.mp3 edited");
    EXPECT_FALSE(fs::exists(stick("b.mp3")));
}

TEST_F(MainWindowCopyTest, CopiesThatNeedMoreThanTheFreeSpaceAskWhetherToCopyWhatFits) {
    // The free space of the stick's file system is read through the platform helper; the test
    // needs a value.
    const auto free = platform::free_space(stick());
    ASSERT_TRUE(free);
    // Sparse: it takes no room here, and it does not fit on the target.
    const std::string huge = music_.write("Music/Pop/huge.mp3", "").string();
    // One GiB more than the free space, so this song can never fit. Being sparse, it costs no room
    // in the music folder.
    fs::resize_file(huge, static_cast<std::uintmax_t>(*free) + (std::uintmax_t{1} << 30));
    const std::string small = song("Pop/small.mp3");
    // The question states the combined size of the whole list, in the same readable form the
    // program uses.
    const std::string needed =
        texts::readable_size(static_cast<std::int64_t>(fs::file_size(huge) + fs::file_size(small)));
    for (const auto answer : {seams::MessageAnswer::No, seams::MessageAnswer::Yes}) {
        fs::remove_all(stick());
        fs::create_directory(stick());
        dialogs_ = {};
        open_window({huge, small});
        dialogs_.folders = {stick()};
        dialogs_.answers = {answer};
        trigger("Copyfilesfromplaylist1");

        ASSERT_FALSE(dialogs_.shown.empty());
        // Taken by value because later messages are added to `dialogs_.shown`, which could move
        // its elements.
        const auto question = dialogs_.shown[0];  // a copy: more is shown after it
        EXPECT_EQ(question.text.rfind("The copies need " + needed + ", the target has ", 0), 0u)
            << question.text;
        EXPECT_TRUE(question.text.ends_with(" free. Copy what fits?")) << question.text;
        EXPECT_EQ(question.caption, "Description");
        EXPECT_EQ(question.icon, seams::MessageIcon::Question);
        EXPECT_EQ(question.buttons, seams::MessageButtons::YesNo);
        EXPECT_FALSE(fs::exists(stick("huge.mp3")));
        if (answer == seams::MessageAnswer::No) {
            // The answer No stops the copy before anything is written, and no end box follows.
            EXPECT_TRUE(fs::is_empty(stick()));
            EXPECT_EQ(dialogs_.shown.size(), 1u);  // no end message
            EXPECT_EQ(label("Label1"), "Altogether : 2 songs");
            EXPECT_EQ(label("Label18"), "");
        } else {
            EXPECT_EQ(read_file(stick("small.mp3")), "audio of Pop/small.mp3");
            // The full target is not told mid-pass: the file that did not fit is named in the end box.
            EXPECT_EQ(dialogs_.texts(),
                      (std::vector<std::string>{question.text,
                                                "Copy ended with problems\r\n1 copied, 1 left out\r\n\r\n"
                                                "1 file did not fit on the target and was left out:\r\n" +
                                                    huge}));
        }
    }
}

// For a car stereo a WAV song is converted: "CONVERT n:total" while the copy
// waits for it, and a click on the song count breaks the conversion, which
// leaves nothing half made on the stick or in the cache.
TEST_F(MainWindowCopyTest, SongsTheDeviceCannotPlayAreConvertedAndABreakStopsThem) {
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path cache = music_ / "cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // Two WAV songs; the long one keeps the conversion busy long enough to be broken while in
    // progress.
    const std::string short_song =
        testing_support::make_ffmpeg_song(music_, {"short.wav", "pcm_s16le", 2}).string();
    const std::string long_song =
        testing_support::make_ffmpeg_song(music_, {"long.wav", "pcm_s16le", 600}).string();
    open_window({short_song, long_song});
    // Chooses the "Car stereo" device by its menu text. The tests below rely on this device
    // converting WAV songs to MP3.
    for (QAction* device : window_->findChild<QMenu*>(QStringLiteral("Targetdevice1"))->actions())
        if (device->text() == QStringLiteral("Car stereo")) device->trigger();
    std::vector<std::string> counters;
    {
        const WhileCopying watch([&] {
            const std::string shown = label("Label18");
            // Records each new CONVERT counter, ignoring repeats and other counters, and clicks
            // the song count once the second conversion has started.
            if (!shown.starts_with("CONVERT") || (!counters.empty() && counters.back() == shown)) return;
            counters.push_back(shown);
            if (shown == "CONVERT 2:2") click_song_count();
        });
        dialogs_.folders = {stick()};
        trigger("Copyfilesfromplaylist1");
    }
    EXPECT_EQ(counters, (std::vector<std::string>{"CONVERT 1:2", "CONVERT 2:2"}));
    // The finished conversion arrives as short.mp3; the broken one leaves no long.mp3.
    EXPECT_TRUE(fs::exists(stick("short.mp3")));
    EXPECT_FALSE(fs::exists(stick("long.mp3")));
    // No entry in the conversion cache may still carry a temporary name after the break.
    for (const auto& entry : fs::directory_iterator(cache / "zumarotrackferry/converted"))
        EXPECT_FALSE(platform::is_temporary_name(entry.path().filename().string()))
            << "no temporary file left: " << entry.path();
    expect_idle_after("Break copy");
    unsetenv("XDG_CACHE_HOME");
}

// A car stereo's copies are matched in loudness: the songs are measured while the copy is
// planned, "MEASURE n:total" meanwhile.
TEST_F(MainWindowCopyTest, ACarStereosCopiesAreMatchedInLoudness) {
    if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    setenv("XDG_CACHE_HOME", (music_ / "cache").c_str(), 1);
    std::vector<std::string> songs;
    // Two tones whose amplitudes differ tenfold, so their loudness differs clearly before
    // matching.
    for (const double amplitude : {0.4, 0.04})
        songs.push_back(
            testing_support::make_ffmpeg_song(music_, {"tone " + std::to_string(amplitude) + ".mp3",
                                                       "libmp3lame", 3, 44'100, 2, false, amplitude})
                .string());
    open_window(songs);
    for (QAction* device : window_->findChild<QMenu*>(QStringLiteral("Targetdevice1"))->actions())
        if (device->text() == QStringLiteral("Car stereo")) device->trigger();
    std::vector<std::string> measuring;
    {
        const WhileCopying watch([&] {
            // Every queued call that sees a MEASURE counter is recorded, repeats included; only
            // the first is checked.
            if (label("Label18").starts_with("MEASURE")) measuring.push_back(label("Label18"));
        });
        dialogs_.folders = {stick()};
        trigger("Copyfilesfromplaylist1");
    }
    ASSERT_FALSE(measuring.empty()) << "the songs are measured with a counter";
    EXPECT_EQ(measuring.front(), "MEASURE 1:2");
    expect_idle_after("Copy is finished");
    for (const std::string& song : songs) {
        const auto copy = audio::measure(fs::path(stick()) / fs::path(song).filename(), {});
        ASSERT_TRUE(copy) << copy.error();
        // Both copies come out within 0.8 of -18 LUFS, whatever their original loudness.
        EXPECT_NEAR(copy->lufs, -18, 0.8) << song;
    }
    unsetenv("XDG_CACHE_HOME");
}

TEST_F(MainWindowCopyTest, TheTargetDeviceShapesTheCopiesAndItsLimitsAreAskedFirst) {
    // Defines a device "Tiny" that wants ASCII names and takes at most 2 files per folder and 2
    // files in all.
    app_dir_.write("profiles.ini", "[Tiny]\r\nAsciiNames=yes\r\nFilesPerFolder=2\r\nTotalFiles=2\r\n");
    open_window({song("Pop/Café.mp3"), song("Pop/Ærø.mp3"), song("Pop/Zoë.mp3")});
    for (QAction* device : window_->findChild<QMenu*>(QStringLiteral("Targetdevice1"))->actions())
        if (device->text() == QStringLiteral("Tiny")) device->trigger();
    ASSERT_EQ(window_->target_device().name, "Tiny");
    // Three songs exceed the device's limit of 2 files, and the question about it is shown before
    // any copy starts.
    const std::string question =
        "The target device cannot read all of these copies:\n\n"
        "The copies need 3 files; the device reads at most 2.\n\nCopy anyway?";
    for (const auto answer : {seams::MessageAnswer::No, seams::MessageAnswer::Yes}) {
        dialogs_ = {};
        dialogs_.folders = {stick()};
        dialogs_.answers = {answer};
        trigger("Copyfilesfromplaylist1");
        ASSERT_FALSE(dialogs_.shown.empty());
        EXPECT_EQ(dialogs_.shown[0].text, question);
        // No and Yes here answer the "Copy anyway" / "Break" buttons.
        EXPECT_EQ(dialogs_.shown[0].buttons, seams::MessageButtons::CopyAnywayBreak);
        if (answer == seams::MessageAnswer::No) {
            // After "Break" the stick is still empty, which shows the question came first.
            EXPECT_TRUE(fs::is_empty(stick()));  // asked before anything was written
            EXPECT_EQ(dialogs_.shown.size(), 1u);
            continue;
        }
        expect_idle_after("Copy is finished");
        // Plain names, and the third song in a folder of its own inside the target.
        EXPECT_EQ(read_file(stick("Cafe.mp3")), "audio of Pop/Café.mp3");
        EXPECT_EQ(read_file(stick("AEro.mp3")), "audio of Pop/Ærø.mp3");
        // The limit of 2 files per folder sends the third song into a second folder named after
        // the target with " (2)".
        EXPECT_EQ(read_file(stick("stick (2)/Zoe.mp3")), "audio of Pop/Zoë.mp3");
    }
}

TEST_F(MainWindowCopyTest, ANameWithALineBreakIsCopiedAndToldAfterTheEnd) {
    // A file name with a line break: it can be copied, but it cannot be written as a playlist
    // line.
    open_window({song("Pop/a\nb.mp3"), song("Pop/c.mp3")});
    const std::string left_out =
        "1 file left out of the playlist (a line break in its name would split its line):\r\n" +
        song("Pop/a\nb.mp3");
    dialogs_.folders = {stick()};
    answer_save_dialog(stick("mix"), 1);
    trigger("Copyfilesplaylist1");
    // The file itself is copied under its name with the line break.
    EXPECT_EQ(read_file(stick("a\nb.mp3")), "audio of Pop/a\nb.mp3");
    // The playlist leaves the song out, and the end box says why.
    EXPECT_EQ(read_file(stick("mix.m3u")), "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\nc.mp3\r\n");
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Copy is finished\r\n2 copied\r\n\r\n" + left_out});

    // A playlist alone has no end message, but says so all the same.
    answer_save_dialog(stick("only"), 1);
    trigger("Copyplaylistonly1");
    EXPECT_EQ(dialogs_.texts().back(), left_out);
    EXPECT_EQ(dialogs_.shown.size(), 2u);
}

TEST_F(MainWindowCopyTest, NumberSeriallyKeepsTheSongCountInLabel1) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 12; ++i) entries.push_back(song("Pop/" + std::to_string(i) + ".mp3"));
    open_window(entries);
    std::set<std::string> captions;
    // A set keeps every distinct Label1 caption seen during the copy, which must be the song count
    // alone.
    const WhileCopying watch([&] { captions.insert(label("Label1")); });
    dialogs_.folders = {stick()};
    trigger("onumberserially1");
    // Twelve songs give two-digit prefixes: 01_1.mp3 up to 12_12.mp3.
    EXPECT_TRUE(fs::exists(stick("01_1.mp3")));
    EXPECT_TRUE(fs::exists(stick("12_12.mp3")));
    // Numbering serially copies no cover.
    EXPECT_FALSE(fs::exists(stick("Folder.jpg")));
    EXPECT_EQ(captions, std::set<std::string>{"Altogether : 12 songs"});
    expect_idle_after("Copy is finished");
}

TEST_F(MainWindowCopyTest, APlaylistThatCannotBeCreatedIsReportedAndNothingIsCopied) {
    open_window({song("Pop/a.mp3")});
    dialogs_.folders = {stick()};
    // The playlist is to go into a folder that does not exist, so creating it fails before any
    // song is copied.
    answer_save_dialog(stick("missing/mix.m3u"), 1);
    trigger("Copyfilesplaylist1");
    EXPECT_FALSE(fs::exists(stick("a.mp3")));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // The single message is an error, and the window goes back to its idle song count with the bar
    // hidden.
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    EXPECT_EQ(label("Label1"), "Altogether : 1 songs");
    EXPECT_TRUE(window_->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
}

TEST_F(MainWindowCopyTest, EmptyListDoesNothing) {
    open_window({});
    // Every copy and export command is triggered on an empty list.
    for (const char* command : {"Copyfilesfromplaylist1", "Copyfilesplaylist1", "Copyplaylistonly1",
                                "Copyvia1", "AdvancedCopy1", "Exportselectedfilesonly2", "onumberserially1"})
        trigger(command);
    // None of them shows a message, asks for a folder or opens a window.
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_TRUE(dialogs_.folder_prompts.empty());
    EXPECT_TRUE(dialogs_.windows_shown.empty());
}

}  // namespace
