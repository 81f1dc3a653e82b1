// Filling the list from the window: the audio file dialog, a whole folder
// through the file-type filter, and files dropped from the desktop.
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QUrl>

#include <thread>

#include "lame_mp3.h"
#include "main_window_fixture.h"
#include "tracklist/file_filter_window.h"

namespace {

namespace fs = std::filesystem;
using seams::FilePick;
using seams::MessageAnswer;

// Adds a script of user actions, keyed by pump call number, to the window fixture, along with
// helpers for files, the filter window and the folder command.
class AddingFiles : public testing_support::MainWindowFixture {
protected:
    AddingFiles() {
        // What the user does while the window is kept painted, by the pump's turn.
        pump_.on_pending = [this] {
            // pump_.calls is the number of the current pump; an action waiting at that number runs
            // once, so at_pump_ is empty once every planned action has run.
            if (auto action = at_pump_.find(pump_.calls); action != at_pump_.end()) {
                // The action is moved out and erased before it runs, so it can trigger commands
                // that pump again, or plan further actions, without running itself twice.
                const auto run = std::move(action->second);
                at_pump_.erase(action);
                run();
            }
        };
    }

    std::map<int, std::function<void()>> at_pump_;
    // Files default to 1 MiB, so the size label reads whole megabytes: three files give "3.00 MB".
    std::string file(const char* relative, std::size_t size = 1048576) {
        return files_.write_sized(relative, size).string();
    }
    // What the user does in the filter window the next time: these boxes clicked.
    void in_filter_window_click(std::vector<const char*> boxes) {
        // Answers are used in order, one for each window shown; a click toggles a box, so an empty
        // list leaves the boxes as they were.
        dialogs_.window_answers.push_back([this, boxes] {
            for (const char* box : boxes)
                window_->findChild<TForm6*>()->findChild<QCheckBox*>(QString::fromUtf8(box))->click();
        });
    }
    void add_folder(const fs::path& folder) {
        dialogs_.folders.push_back(folder.string());
        // The folder command takes the folder queued here as the dialog's answer.
        trigger("AudiofilesCompletefolderinclsubfolder1");
    }
    std::vector<std::string> names() {
        std::vector<std::string> all;
        for (const std::string& entry : entries())
            all.push_back(entry.substr(files_.path().string().size() + 1));
        return all;
    }
};

TEST_F(AddingFiles, AudioFileDialogAddsEveryChosenFile) {
    if (lame_mp3::find_on_path("lame").empty()) GTEST_SKIP() << "lame is not installed";
    // Real MP3s give real play times: 45 s plus 20 s makes 65 s, shown unpadded as "1:5 min", and
    // the written WAV adds no play time.
    const auto first = lame_mp3::encode_file(files_.path(), "first.mp3", 45, {"-b", "32"}, 16000);
    const auto second = lame_mp3::encode_file(files_.path(), "second.mp3", 20, {"-b", "32"}, 16000);
    open_window();
    dialogs_.file_picks.push_back(FilePick{{second.string(), first.string(), file("sound.wav")}, 1});
    trigger("AddAudiofile1");

    // Entries keep the order the dialog returned them in, not sorted.
    EXPECT_EQ(names(), (std::vector<std::string>{"second.mp3", "first.mp3", "sound.wav"}));
    EXPECT_EQ(label("Label1"), "Altogether : 3 songs");
    // The total is the exact byte sum of both MP3s plus the 1 MiB WAV.
    EXPECT_EQ(window_->size_total(),
              static_cast<std::int64_t>(fs::file_size(first) + fs::file_size(second) + 1048576));
    EXPECT_EQ(label("Label20"), "Complete Playtime: 1:5 min");
    const seams::FilePickRequest& request = dialogs_.file_requests.at(0);
    EXPECT_TRUE(request.multiple);
    ASSERT_EQ(request.filters.size(), 10u);
    EXPECT_EQ(request.filters[0].patterns, "*.mp3;*.wav;*.mid;*.midi;*.ogg;*.wma;*.flac;*.opus;*.m4a");
    EXPECT_EQ(request.filters[3].patterns, "*.mid;*.midi");
    EXPECT_EQ(request.filters[6].patterns, "*.flac");
    EXPECT_EQ(request.filters[9].description, "All files");

    dialogs_.file_picks.push_back(std::nullopt);  // cancelled: nothing changes
    trigger("AddAudiofile1");
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(AddingFiles, FolderCommandScansThroughTheFilterWindowAndRemembersTheFolder) {
    for (const char* name : {"Music/b.mid", "Music/a.MIDI", "Music/Sub/c.midi", "Music/cover.jpg", "Music/.x.midi",
                              "Music/rip.flac", "Music/talk.opus", "Music/phone.m4a"})
        file(name, 100);
    open_window();
    in_filter_window_click({"CheckBox1", "CheckBox5", "CheckBox7"});  // "All files" off, ".midi" and ".flac" on
    add_folder(files_ / "Music");
    // Matching ignores the extension's letter case (a.MIDI), leaves out b.mid, and keeps
    // ".x.midi"; files come in name order, with the subfolder's files after the folder's own.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Music/.x.midi", "Music/a.MIDI", "Music/rip.flac", "Music/Sub/c.midi"}));
    EXPECT_EQ(label("Label1"), "Altogether : 4 songs");
    // Four files of 100 bytes make 400 bytes, which rounds to 0.00 MB.
    EXPECT_EQ(label("Label15"), "Complete Size: 0.00 MB");
    EXPECT_EQ(window_->target_folder(), (files_ / "Music").string());
    EXPECT_EQ(dialogs_.folder_prompts.at(0), "Select folder");
    EXPECT_EQ(dialogs_.windows_shown, (std::vector<std::string>{"Form6"}));

    // The filter window keeps its boxes; the folder is offered again, and a
    // cancelled dialog goes on with it.
    dialogs_.window_answers.push_back([this] {
        auto* filter = window_->findChild<TForm6*>();
        EXPECT_FALSE(filter->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
        EXPECT_TRUE(filter->findChild<QCheckBox*>(QStringLiteral("CheckBox5"))->isChecked());
        EXPECT_TRUE(filter->findChild<QCheckBox*>(QStringLiteral("CheckBox7"))->isChecked());
    });
    dialogs_.folders.push_back(std::nullopt);
    trigger("AudiofilesCompletefolderinclsubfolder1");
    // The second folder dialog opens at the folder chosen the first time.
    EXPECT_EQ(dialogs_.preselected.at(1), (files_ / "Music").string());
    // The cancelled dialog still adds the remembered folder with the kept boxes: four more
    // entries, eight in all.
    EXPECT_EQ(entries().size(), 8u);

    // "All files" on again: every file, pictures included.
    window_->track_list().clear();
    in_filter_window_click({"CheckBox1"});
    add_folder(files_ / "Music");
    // With "All files" on, files of any extension are taken, and the order is the same as before:
    // names first, then the subfolder.
    EXPECT_EQ(names(), (std::vector<std::string>{"Music/.x.midi", "Music/a.MIDI", "Music/b.mid", "Music/cover.jpg",
                                                 "Music/phone.m4a", "Music/rip.flac", "Music/talk.opus",
                                                 "Music/Sub/c.midi"}));

    // No type at all: nothing is added, the totals are shown all the same.
    window_->track_list().clear();
    in_filter_window_click({"CheckBox1"});
    // This click turns "All files" off again, and the search then matches nothing.
    add_folder(files_ / "Music");
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(label("Label1"), "Altogether : 0 songs");
}

TEST_F(AddingFiles, DropsAddFilesReadPlaylistsAndStopAtAFolder) {
    const std::string a = file("a.mp3");
    const std::string b = file("b.mp3");
    file("Lists/c.wav");
    const std::string m3u = files_.write("Lists/mix.m3u", "#EXTM3U\nc.wav\nmissing.mp3\n").string();
    const std::string mpc =
        files_.write("Lists/player.mpcpl", "MPCPLAYLIST\n1,type,0\n1,filename,c.wav\n").string();
    open_window();

    // A folder in the middle of a drop shows the error and ends the drop, so b.mp3, which comes
    // after it, is never added.
    window_->DropFileTarget1Drop({a, files_.path().string(), b});
    EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3"}));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Files or Playlist only.");
    EXPECT_EQ(dialogs_.shown[0].caption, "Description");
    EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Error);
    EXPECT_EQ(label("Label1"), "Altogether : 1 songs");  // counted after the message too

    // Afterwards c.wav appears once, the .mpcpl file is itself an entry, and missing.mp3 is left
    // out.
    window_->DropFileTarget1Drop({m3u, mpc});
    EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3", "Lists/c.wav", "Lists/player.mpcpl"}));
    EXPECT_EQ(label("Label1"), "Altogether : 3 songs");
    // a.mp3 and c.wav at 1 MiB each plus the small playlist file round to 2.00 MB.
    EXPECT_EQ(label("Label15"), "Complete Size: 2.00 MB");
}

TEST_F(AddingFiles, AFileThatCannotBeReadEndsTheDropButWhatCameBeforeIsCounted) {
    const std::string a = file("a.mp3");
    open_window();
    const std::vector<std::string> dropped{a, (files_ / "gone.mp3").string(), file("b.mp3")};
    // Reading the vanished file throws out of the drop, yet the labels already count a.mp3, so the
    // totals are brought up to date before the exception leaves.
    EXPECT_THROW(window_->DropFileTarget1Drop(dropped), std::exception);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3"}));
    EXPECT_EQ(label("Label1"), "Altogether : 1 songs");
    EXPECT_EQ(label("Label15"), "Complete Size: 1.00 MB");
}

TEST_F(AddingFiles, ALongDropKeepsTheWindowUsable) {
    const std::vector<std::string> dropped{file("a.wav"), file("b.wav"), file("c.wav")};
    const std::string other = file("other.wav");
    open_window();
    // The next pump comes while the drop is running; the add command run inside it puts other.wav
    // ahead of the dropped files.
    at_pump_[pump_.calls + 1] = [&] {
        dialogs_.file_picks.push_back(FilePick{{other}, 1});
        trigger("AddAudiofile1");
    };
    window_->DropFileTarget1Drop(dropped);
    // Proves the planned action did run during the drop.
    ASSERT_TRUE(at_pump_.empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"other.wav", "a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(label("Label1"), "Altogether : 4 songs");
    EXPECT_EQ(label("Label15"), "Complete Size: 4.00 MB");
}

TEST_F(AddingFiles, FilesDroppedFromTheDesktopArriveOnceTheDropIsOver) {
    const std::string a = file("a.mp3");
    open_window();
    QMimeData data;
    // A local file and a web address: only the local file becomes an entry.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                  QUrl(QStringLiteral("https://www.zumaro.example/x.mp3"))});
    QWidget* target = list_view()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Copy is chosen even though move is also offered.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The drop is accepted, but its files are added later from the event queue, so the list stays
    // empty until processEvents runs.
    EXPECT_TRUE(entries().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(entries(), (std::vector<std::string>{a}));

    QMimeData text;
    text.setText(QStringLiteral("no files"));
    // Data without URLs is refused as soon as it enters.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// While the window is kept painted, the user may act: the list and its
// figures stay right whatever comes in between.
TEST_F(AddingFiles, EditsDuringTheFolderCommandLeaveTheListAndItsFiguresRight) {
    for (int i = 0; i < 5; ++i) file(("Music/" + std::to_string(i) + ".wav").c_str());
    const std::string other = file("other.wav");
    open_window();
    add_entries({other});
    // One unchanged filter window answer for each of the two folder commands below.
    in_filter_window_click({});
    in_filter_window_click({});

    // During the search: everything deleted, and a file added by another command.
    at_pump_[1] = [&] {
        dialogs_.answers.push_back(MessageAnswer::Yes);
        trigger("DeleteAll1");
        dialogs_.file_picks.push_back(FilePick{{other}, 1});
        trigger("AddAudiofile1");
    };
    add_folder(files_ / "Music");
    // other.wav plus the five found files; the entries deleted in between are not counted, so the
    // size is 6 MiB.
    EXPECT_EQ(entries().size(), 6u);
    EXPECT_EQ(entries().front(), other);
    EXPECT_EQ(label("Label1"), "Altogether : 6 songs");
    EXPECT_EQ(window_->size_total(), 6 * 1048576);

    // During the totals pass that follows: the first entries deleted.
    at_pump_[pump_.calls + 2] = [&] {
        select_rows({0, 1});
        dialogs_.answers.push_back(MessageAnswer::Yes);
        trigger("Deleteallselectedfiles1");
    };
    add_folder(files_ / "Music");
    EXPECT_EQ(entries().size(), 9u);
    EXPECT_EQ(label("Label1"), "Altogether : 9 songs");
    EXPECT_EQ(label("Label15"), "Complete Size: 9.00 MB");
    EXPECT_EQ(window_->size_total(), 9 * 1048576);
}

TEST_F(AddingFiles, TheScrollRangeFitsTheListAsItIsAfterEditsWhileItWasMeasured) {
    const std::string long_name = file("a rather long file name that needs the list to scroll sideways.wav");
    const std::string short_name = file("s.wav");
    open_window();
    // Adding the long name: its totals pass pumps first, then its measuring.
    at_pump_[pump_.calls + 2] = [&] {
        dialogs_.answers.push_back(MessageAnswer::Yes);
        trigger("DeleteAll1");
        dialogs_.file_picks.push_back(FilePick{{short_name}, 1});
        trigger("AddAudiofile1");
    };
    dialogs_.file_picks.push_back(FilePick{{long_name}, 1});
    trigger("AddAudiofile1");
    ASSERT_TRUE(at_pump_.empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{short_name}));
    // The extent is the width of the one remaining name in the list's font.
    EXPECT_EQ(window_->list_extent(),
              QFontMetrics(list_view()->font()).horizontalAdvance(QString::fromStdString(short_name)));
}

TEST_F(AddingFiles, AClickOnTheSongCountStopsTheFolderCommand) {
    // Enough files that the readers are still at work when the click comes.
    for (int i = 0; i < 100; ++i) file(("Music/" + std::to_string(i) + ".wav").c_str(), 1000);
    open_window();
    add_entries({file("first.wav")});

    for (int stop_at : {1, 2}) {  // while searching, while reading
        in_filter_window_click({});
        // The counter is reset so that stop_at counts from the start of this folder command.
        pump_.calls = 0;
        at_pump_[stop_at] = [&] {
            // While the command runs, the song count label reads "Stop adding" and works as its
            // stop button.
            EXPECT_EQ(label("Label1"), "Stop adding");
            QTest::mouseClick(child<QLabel>("Label1"), Qt::LeftButton);
        };
        add_folder(files_ / "Music");
        // Stopping takes back everything the command added, leaves only first.wav with its 1 MiB,
        // and clears the break flag again.
        EXPECT_EQ(entries().size(), 1u) << stop_at;
        EXPECT_EQ(label("Label1"), "Altogether : 1 songs");
        EXPECT_EQ(window_->size_total(), 1048576);
        EXPECT_FALSE(window_->break_flag());
    }
}

TEST_F(AddingFiles, StoppingTheFolderCommandBlanksThePanelOnAnEntryItTakesBack) {
    file("Music/song.wav");
    open_window();
    add_entries({file("first.wav")});
    in_filter_window_click({});
    pump_.calls = 0;
    at_pump_[2] = [&] {  // while reading: the new entry shown in the panel, then the command stopped
        // Row 1 is the entry being added, selected so that the panel shows it before the stop.
        select_rows({1});
        EXPECT_EQ(label("Label12"), "song.wav");
        QTest::mouseClick(child<QLabel>("Label1"), Qt::LeftButton);
    };
    add_folder(files_ / "Music");
    ASSERT_TRUE(at_pump_.empty());
    EXPECT_EQ(entries().size(), 1u);
    // Once its entry is taken back, the panel's name and play time are blanked.
    EXPECT_EQ(label("Label12"), "");
    EXPECT_EQ(label("Label19"), "Playtime:");
}

TEST_F(AddingFiles, ALongPassShowsItsProgressAndPutsTheCounterBack) {
    for (int i = 0; i < 3; ++i) file(("Music/" + std::to_string(i) + ".wav").c_str());
    open_window();
    in_filter_window_click({});
    std::string shown;
    bool bar_shown = false;
    // The first pump of the totals pass takes a while, so the next one shows the progress.
    at_pump_[2] = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    // Records the progress label and bar while the pass is still running.
    at_pump_[3] = [&] {
        shown = label("Label18");
        bar_shown = !child<QProgressBar>("ProgressBar1")->isHidden();
    };
    add_folder(files_ / "Music");
    // The label reads "READ ..." during the pass and is empty afterwards, with the bar hidden
    // again.
    EXPECT_EQ(shown.substr(0, 5), "READ ");
    EXPECT_TRUE(bar_shown);
    EXPECT_EQ(label("Label18"), "");
    EXPECT_TRUE(child<QProgressBar>("ProgressBar1")->isHidden());
}

}  // namespace
