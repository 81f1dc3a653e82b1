// The main window driven headless: menu actions triggered, dialogs answered
// by script, labels, list and files checked.
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "main_window_fixture.h"
#include "texts/language_catalogue.h"

namespace {

using seams::MessageIcon;
using testing_support::read_file;

// Adds lookups by object name to the shared window fixture; child<T>, trigger and window_ come
// from it.
class MainWindowTest : public testing_support::MainWindowFixture {
protected:
    // Looks the name up as an action, then a button, then a label, and returns the first hit's
    // text. A name found nowhere records a failure but returns an empty string, so the rest of the
    // test still runs.
    QString text_of(const char* name) {
        if (auto* action = window_->findChild<QAction*>(QString::fromUtf8(name))) return action->text();
        if (auto* button = window_->findChild<QAbstractButton*>(QString::fromUtf8(name))) return button->text();
        if (auto* label = window_->findChild<QLabel*>(QString::fromUtf8(name))) return label->text();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    bool checked(const char* name) { return child<QAction>(name)->isChecked(); }
    // Where the options file is expected while the program's own folder can be written.
    std::filesystem::path options_file() const { return app_dir_ / "zumarotrackferry.cfg"; }
};

// With no language or options file, the designer's own captions show and no dialog appears.
TEST_F(MainWindowTest, StartsWithTitleDesignerCaptionsAndAllMenus) {
    open_window();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zumaro Trackferry 2.06"));
    EXPECT_EQ(text_of("Copyvia1"), QStringLiteral("Copy &via Album"));
    EXPECT_EQ(text_of("SizefromselectMP3s1"), QStringLiteral("&Size from selected MP3's"));
    EXPECT_EQ(text_of("Ifaudiopresentoverwriting1"), QStringLiteral("If audio present overwriting"));
    EXPECT_TRUE(dialogs_.shown.empty());

    // Each toolbar button opens its own menu.
    const std::pair<const char*, const char*> drop_downs[] = {{"Button1", "JvPopupMenu2"},
                                                              {"JvxSpeedButton3", "JvPopupMenu3"},
                                                              {"JvxSpeedButton1", "JvPopupMenu1"},
                                                              {"JVButton2", "PopupMenu3"},
                                                              {"JvxSpeedButton2", "PopupMenu2"}};
    // Each button must hold the very menu object named beside it, compared by pointer.
    for (const auto& [button, menu] : drop_downs)
        EXPECT_EQ(child<QToolButton>(button)->menu(), child<QMenu>(menu)) << button;

    QStringList copy_menu;
    // Object names are joined by spaces, so one comparison pins both which items the copy menu has
    // and their order.
    for (QAction* action : child<QMenu>("JvPopupMenu3")->actions()) copy_menu << action->objectName();
    EXPECT_EQ(copy_menu.join(QLatin1Char(' ')),
              QStringLiteral("Copyfilesfromplaylist1 Copyfilesplaylist1 Copyplaylistonly1 Copyvia1 CopyviaArtist1 "
                             "CopyviaGenre1 AdvancedCopy1 N2 Exportselectedfilesonly2 N8 onumberserially1 N9 "
                             "PlayallsongsinyourexternalPlayer1 PlayallsongsinyourexternalPlayerWINAMPM3UFormat1 "
                             "N13 MakeISOfromTarget1"));
    auto* charset = child<QComboBox>("cbb1");
    // The current character set decides how list entries are drawn, as the character-set test
    // below shows.
    EXPECT_EQ(charset->count(), 19);
    EXPECT_EQ(charset->currentText(), QStringLiteral("1 - DEFAULT_CHARSET"));
}

// The MAIN section holds only BUTTON1: Button1 takes the file's text, while Copyvia1 falls back to
// the catalogue default, which differs from the designer caption seen without any file.
TEST_F(MainWindowTest, LanguageFileWithoutAKeyShowsTheCatalogueDefault) {
    app_dir_.write("language.lng", "[MAIN]\nBUTTON1=Hin&zu\n");
    open_window();
    EXPECT_EQ(text_of("Button1"), QStringLiteral("Hin&zu"));
    EXPECT_EQ(text_of("Copyvia1"), QStringLiteral("Copy and sort &via Album"));
}

// A file without a MAIN section still replaces the designer captions, so every control named in
// main_captions() shows its catalogue default; the control's name is printed on a mismatch.
TEST_F(MainWindowTest, MiscOnlyLanguageFileGivesEveryMainCaptionItsDefault) {
    app_dir_.write("language.lng", "[MISC]\nPRESS_STOP=Erst Stop\n");
    open_window();
    for (const texts::MainCaption& caption : texts::main_captions()) {
        const std::string control(caption.control);
        EXPECT_EQ(text_of(control.c_str()).toStdString(), caption.text.default_text) << control;
    }
}

// Lines two and three are both TRUE, yet only overwrite ends up on: line two is the internal
// player (Checkbox1) and the reader lets line three win. From then on, switching either one on
// switches the other off.
TEST_F(MainWindowTest, OptionsFileSetsTheOptionsAndTheRadioPairStaysExclusive) {
    app_dir_.write("zumarotrackferry.cfg", "TRUE\r\nTRUE\r\nTRUE\r\n");
    open_window();
    EXPECT_TRUE(checked("SizefromselectMP3s1"));
    EXPECT_FALSE(checked("Checkbox1"));
    EXPECT_TRUE(checked("Ifaudiopresentoverwriting1"));

    child<QAction>("Checkbox1")->trigger();
    EXPECT_TRUE(checked("Checkbox1"));
    EXPECT_FALSE(checked("Ifaudiopresentoverwriting1"));
    child<QAction>("Ifaudiopresentoverwriting1")->trigger();
    EXPECT_FALSE(checked("Checkbox1"));
    EXPECT_TRUE(checked("Ifaudiopresentoverwriting1"));
    // Either may also be switched off, leaving both off.
    child<QAction>("Ifaudiopresentoverwriting1")->trigger();
    EXPECT_FALSE(checked("Checkbox1"));
    EXPECT_FALSE(checked("Ifaudiopresentoverwriting1"));
}

// Switches every checkable menu item on and off and requires it to sit in no group or a
// non-exclusive one. The player pair is still exclusive, as the test above shows, so the window's
// own handlers keep it so rather than an exclusive QActionGroup.
TEST_F(MainWindowTest, EverySwitchInTheMenusShowsACheckBoxOnAndOff) {
    open_window();
    // A menu draws the items of an exclusive action group as radio marks that
    // vanish when off; any other checkable item gets a check box in both states.
    int switches = 0;
    for (const QMenu* menu : window_->findChildren<QMenu*>()) {
        // One target device is always chosen: its items are radio marks on purpose.
        if (menu->objectName() == QStringLiteral("Targetdevice1")) continue;
        for (QAction* item : menu->actions()) {
            if (!item->isCheckable()) continue;
            // Counted so that adding or dropping a switch in any menu changes the total checked
            // below.
            ++switches;
            for (bool on : {true, false}) {
                item->setChecked(on);
                EXPECT_EQ(item->isChecked(), on) << item->objectName().toStdString();
                EXPECT_TRUE(item->actionGroup() == nullptr || !item->actionGroup()->isExclusive())
                    << item->objectName().toStdString();
            }
        }
    }
    // The two player options, "Safe names for USB sticks", "Verify copies on the target", "Replace
    // changed files on the target", "Remove from the target what left the list" and "Size from selected
    // MP3's"; on the list's header: its five columns and "File names only".
    EXPECT_EQ(switches, 13);
}

// Saving while the internal player is chosen shows one information message, and the file is still
// written: three positional lines first, then the four key lines.
TEST_F(MainWindowTest, SaveOptionWarnsAboutTheInternalPlayerAndStillWrites) {
    open_window();
    child<QAction>("Checkbox1")->trigger();
    child<QAction>("Saveoption1")->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "The internal MP3 Player is not recommended as standard player");
    EXPECT_EQ(dialogs_.shown[0].caption, "Description");
    EXPECT_EQ(dialogs_.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(read_file(options_file()),
              "FALSE\r\nTRUE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\n");
}

// Safe names is on without any options file and belongs to neither player option, so switching
// those leaves it alone.
TEST_F(MainWindowTest, SafeNamesStartsOnStandsApartFromThePlayerOptionsAndIsSaved) {
    open_window();
    EXPECT_TRUE(checked("SafenamesforUSBsticks1"));
    for (const char* player_option : {"Checkbox1", "Ifaudiopresentoverwriting1"}) {
        child<QAction>(player_option)->trigger();
        EXPECT_TRUE(checked("SafenamesforUSBsticks1")) << player_option;
    }
    child<QAction>("SafenamesforUSBsticks1")->trigger();
    // Ifaudiopresentoverwriting1 was triggered last in the loop, so it is the one left on;
    // switching safe names off did not disturb it.
    EXPECT_TRUE(checked("Ifaudiopresentoverwriting1"));
    child<QAction>("Saveoption1")->trigger();
    EXPECT_EQ(read_file(options_file()),
              "FALSE\r\nFALSE\r\nTRUE\r\nSafeNames=FALSE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\n");

    // Closing and opening again reads the written file back, so the saved states return.
    window_->close();
    open_window();
    EXPECT_FALSE(checked("SafenamesforUSBsticks1"));
    EXPECT_TRUE(checked("Ifaudiopresentoverwriting1"));
}

// Two of the three checks are switched on and saved, each under its own key while Verify stays
// FALSE. A restart brings the same states back.
TEST_F(MainWindowTest, CopyChecksStartOffAndAreSavedEachUnderItsKey) {
    open_window();
    EXPECT_FALSE(checked("Verifycopiesonthetarget1"));
    EXPECT_FALSE(checked("Replacechangedfilesonthetarget1"));
    EXPECT_FALSE(checked("Removefromthetargetwhatleftthelist1"));
    child<QAction>("Replacechangedfilesonthetarget1")->trigger();
    child<QAction>("Removefromthetargetwhatleftthelist1")->trigger();
    child<QAction>("Saveoption1")->trigger();
    EXPECT_EQ(read_file(options_file()),
              "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=TRUE\r\nRemoveWhatLeft=TRUE\r\n");

    window_->close();
    open_window();
    EXPECT_FALSE(checked("Verifycopiesonthetarget1"));
    EXPECT_TRUE(checked("Replacechangedfilesonthetarget1"));
    EXPECT_TRUE(checked("Removefromthetargetwhatleftthelist1"));
}

TEST_F(MainWindowTest, TargetDeviceOffersEveryProfileAndIsSavedByName) {
    // Two extra profiles: one sets a folder limit, the other has a Tags value the reader rejects,
    // so that one is reported and left out.
    app_dir_.write("profiles.ini", "[Kitchen & garden]\nFilesPerFolder=12\n[Broken]\nTags=v2.4\n");
    open_window();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "message");
    EXPECT_EQ(dialogs_.shown[0].text,
              "profiles.ini, line 4: Tags=v2.4: expected as-is or v2.3+v1; the profile \"Broken\" is not offered");

    const auto devices = [this] { return child<QMenu>("Targetdevice1")->actions(); };
    QStringList captions;
    for (const QAction* device : devices()) captions << device->text();
    // Built-in devices come first and the file's profile after them. Its & is doubled in the
    // caption so the menu shows it instead of taking it as a shortcut marker.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Computer or phone"), QStringLiteral("Car stereo"),
                                     QStringLiteral("Old MP3 player"), QStringLiteral("Kitchen && garden")}));
    EXPECT_TRUE(devices()[0]->isChecked());
    EXPECT_EQ(window_->target_device(), devices::built_in_profiles()[0]);

    // Choosing the file's profile brings its FilesPerFolder limit of 12. Choosing Car stereo next
    // unchecks it, since one device is chosen at a time.
    devices()[3]->trigger();
    EXPECT_EQ(window_->target_device().limits.files_per_folder, 12u);
    devices()[1]->trigger();
    EXPECT_FALSE(devices()[3]->isChecked());
    EXPECT_EQ(window_->target_device(), devices::built_in_profiles()[1]);
    child<QAction>("Saveoption1")->trigger();
    // Car stereo is not the first device, so its name is written as a TargetDevice line after the
    // other key lines.
    EXPECT_EQ(read_file(options_file()), "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\n"
                                         "ReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\nTargetDevice=Car stereo\r\n");
    window_->close();
    open_window();
    EXPECT_TRUE(devices()[1]->isChecked());
    EXPECT_EQ(window_->target_device().name, "Car stereo");

    // A device that is no longer offered: the first one.
    app_dir_.write("zumarotrackferry.cfg", "\r\n\r\n\r\nTargetDevice=Broken\r\n");
    window_->close();
    open_window();
    EXPECT_TRUE(devices()[0]->isChecked());
    EXPECT_EQ(window_->target_device().name, "Computer or phone");
}

TEST_F(MainWindowTest, OptionsFileThatCannotBeWrittenIsReportedAndTheProgramRunsOn) {
    open_window();
    std::filesystem::create_directory(options_file());  // not writable, even for root
    // Saving fails with one error dialog that names the file.
    child<QAction>("Saveoption1")->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    EXPECT_NE(dialogs_.shown[0].text.find("zumarotrackferry.cfg"), std::string::npos);

    // The window still takes input after the error: a click on Label1 sets the break flag.
    QTest::mouseClick(child<QLabel>("Label1"), Qt::LeftButton);
    EXPECT_TRUE(window_->break_flag());
}

TEST_F(MainWindowTest, OptionsFileThatCannotBeReadIsReportedAtStart) {
    // A directory under the options file's name cannot be read, so the start reports one error and
    // keeps the defaults, with the title set as usual.
    std::filesystem::create_directory(options_file());
    open_window();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zumaro Trackferry 2.06"));
    EXPECT_FALSE(checked("Checkbox1"));
}

TEST_F(MainWindowTest, ProgramInAFolderItCannotWriteKeepsItsOptionsInTheUsersFolder) {
    // The program's folder does not exist, so nobody can write into it, not even root.
    const auto user_dir = app_dir_ / "config" / "Zumaro";
    // Starts the program from a folder that does not exist and passes user_dir as the user's own
    // folder.
    auto start = [&] {
        window_ = std::make_unique<TForm1>(app::AppEnvironment{
            app_dir_ / "installed" / "zumarotrackferry", {}, dialogs_, shell_, pump_, settings_, user_dir});
    };
    start();
    child<QAction>("Ifaudiopresentoverwriting1")->trigger();
    child<QAction>("Saveoption1")->trigger();
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(read_file(user_dir / "zumarotrackferry.cfg"),
              "FALSE\r\nFALSE\r\nTRUE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\n");

    // A second start finds the options in the user's folder and restores the overwrite choice.
    start();
    EXPECT_TRUE(checked("Ifaudiopresentoverwriting1"));
}

TEST_F(MainWindowTest, TotalsLineFollowsTheTrackList) {
    TForm1& form = open_window();
    form.update_totals();
    EXPECT_EQ(text_of("Label15"), QStringLiteral("Complete Size: 0.00 MB"));

    for (int i = 0; i < 3; ++i)
        form.track_list().append(app_dir_.write_sized("song" + std::to_string(i) + ".mp3", 1048576).string());
    // The first song is added a second time and counts again: four entries of 1048576 bytes give 4
    // songs and 4.00 MB.
    form.track_list().append(form.track_list().entry(0));
    form.update_totals();
    form.update_song_count();
    form.update_list_extent();
    EXPECT_EQ(text_of("Label1"), QStringLiteral("Altogether : 4 songs"));
    EXPECT_EQ(text_of("Label15"), QStringLiteral("Complete Size: 4.00 MB"));
    EXPECT_EQ(form.song_count(), 4);
    EXPECT_EQ(form.size_total(), 4 * 1048576);

    auto* list = child<QTableView>("ListBox1");
    ASSERT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(list->model()->index(1, 0).data().toString().toStdString(), form.track_list().entry(1));
    const QFontMetrics metrics(list->font());
    const auto width = [&](const std::string& entry) { return metrics.horizontalAdvance(QString::fromStdString(entry)); };
    // The extent is the pixel width of the widest entry, measured with the list's own font.
    EXPECT_EQ(form.list_extent(), width(form.track_list().entry(0)));

    // The widest entry so far, as entries come and go.
    const std::string wide = "/a/much/longer/folder/name/than/any/other/song.mp3";
    // Each step changes the list, measures the extent again and compares it with the entry
    // expected to be widest. The expected strings are taken when the vector is built, before any
    // step runs, so entry(0) there stays the first song even after sort_once reorders the list.
    for (const auto& [change, widest] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { form.track_list().append("/s.mp3"); }, form.track_list().entry(0)},
             {[&] { form.track_list().append(wide); }, wide},
             {[&] { form.track_list().sort_once(); }, wide},
             {[&] {
                  const auto& entries = form.track_list().entries();
                  // The wide entry is found by value because sorting may have moved it.
                  const auto at = std::find(entries.begin(), entries.end(), wide) - entries.begin();
                  form.track_list().set_selection({static_cast<std::size_t>(at)});
                  form.track_list().remove_selected();
                  // With the wide entry gone and only a short one added, the first song is widest
                  // again, so the extent must shrink as well as grow.
                  form.track_list().append("/t.mp3");
              },
              form.track_list().entry(0)},
         }) {
        change();
        form.update_list_extent();
        EXPECT_EQ(form.list_extent(), width(widest)) << widest;
    }
}

TEST_F(MainWindowTest, CharacterSetChangesOnlyHowEntriesAreDrawn) {
    TForm1& form = open_window();
    // The name carries a single high byte that is not valid UTF-8 on its own.
    const std::string windows_1252_name = "/music/Beyonc\xE9.mp3";
    form.track_list().append(windows_1252_name);
    auto* list = child<QTableView>("ListBox1");
    // Choosing the ANSI set changes only the drawn text: the view shows the byte as a proper
    // character, while the stored entry keeps its original bytes.
    child<QComboBox>("cbb1")->setCurrentText(QStringLiteral("0 - ANSI_CHARSET"));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QString::fromUtf8("/music/Beyonc\xC3\xA9.mp3"));
    EXPECT_EQ(form.track_list().entry(0), windows_1252_name);
}

TEST_F(MainWindowTest, SelectionIsSharedBetweenListViewAndTrackList) {
    TForm1& form = open_window();
    form.track_list().append(std::vector<std::string>{"/a.mp3", "/b.mp3", "/c.mp3"});
    auto* list = child<QTableView>("ListBox1");
    list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::Select);
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    // Row 2 is selected before row 0 in the view, yet the track list reports the indices in
    // ascending order.
    EXPECT_EQ(form.track_list().selected_indices(), (std::vector<std::size_t>{0, 2}));

    // A selection set through the track list replaces the view's selection, leaving only row 1.
    form.track_list().set_selection({1});
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(MainWindowTest, HeaderMenuChoosesColumnsAndSaveOptionKeepsThem) {
    TForm1& form = open_window();
    const std::vector<std::string> songs = {"/music/b/z.mp3", "/music/a/y.mp3"};
    form.track_list().append(songs);
    auto* list = child<QTableView>("ListBox1");
    QHeaderView* header = list->horizontalHeader();
    // Emitting the header's context-menu signal opens the column menu without a real right click;
    // the menu is hidden again before its items are triggered.
    emit header->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(child<QMenu>("ListColumns1")->isVisible());
    child<QMenu>("ListColumns1")->hide();

    trigger("ColumnArtist");
    trigger("FileNamesOnly");
    constexpr int artist = 2;
    EXPECT_TRUE(list->isColumnHidden(artist));
    // With file names only, the folders are dropped, and the extent measures the shown name rather
    // than the full path.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("z.mp3"));
    form.update_list_extent();
    EXPECT_EQ(form.list_extent(), QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("z.mp3")));

    // A click on a header neither sorts the list nor selects anything.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(form.track_list().entries(), songs);
    EXPECT_TRUE(form.track_list().selected_indices().empty());

    trigger("Saveoption1");
    // Hidden columns are saved by column title, and file names only under its own key, both after
    // the four copy-related lines.
    EXPECT_EQ(read_file(options_file()),
              "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\n"
              "RemoveWhatLeft=FALSE\r\nHiddenColumns=Artist\r\nFileNamesOnly=TRUE\r\n");
    // Opened again without closing first; the view is fetched anew because the earlier pointer
    // belonged to the previous window.
    open_window();
    list = child<QTableView>("ListBox1");
    // Every column after the first must be hidden exactly when it is the Artist column.
    for (int column = 1; column < list->model()->columnCount(); ++column)
        EXPECT_EQ(list->isColumnHidden(column), column == artist) << column;
    EXPECT_TRUE(child<QAction>("FileNamesOnly")->isChecked());
    // A path added to the new window shows as its file name, so the saved choice took effect.
    window_->track_list().append(songs[1]);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("y.mp3"));
}

// Rows and the panel's lines as tall as the font's own line spacing: "É" and
// "gjpqy" are drawn whole, whatever font the desktop gives.
TEST_F(MainWindowTest, TextRowsFitTheFont) {
    open_window();
    auto* list = child<QTableView>("ListBox1");
    // Rows are strictly taller than the line spacing, leaving room above and below the text.
    EXPECT_GT(list->verticalHeader()->defaultSectionSize(), QFontMetrics(list->font()).lineSpacing());
    std::vector<QLabel*> lines;
    for (const char* name :
         {"Label12", "Label6", "Label4", "Label14", "Label10", "Label8", "Label19", "Label15"}) {
        lines.push_back(child<QLabel>(name));
        lines.back()->setText(QStringLiteral("Égypte gjpqy"));
        lines.back()->adjustSize();
        EXPECT_GE(lines.back()->height(), QFontMetrics(lines.back()->font()).height()) << name;
    }
    // Taken in the listed order, each label's bottom edge must not pass the top of the next one,
    // so the panel lines never overlap.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1]->geometry().bottom(), lines[i]->y()) << i;
}

TEST_F(MainWindowTest, StayOnTopAndCloseButton) {
    TForm1& form = open_window();
    form.show();
    form.track_list().append("/a/rather/long/entry/name.mp3");
    // Each click on CheckBox2 toggles the stay-on-top flag.
    QTest::mouseClick(child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_GT(form.list_extent(), 0);  // measured again after the window was re-created
    QTest::mouseClick(child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The close button hides the form.
    child<QToolButton>("JvxSpeedButton4")->click();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
