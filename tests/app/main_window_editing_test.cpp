// Editing the track list from the window: the "P&laylist Options" menu and
// the keys pressed in the list.
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "main_window_fixture.h"

namespace {

using seams::MessageAnswer;
using seams::MessageButtons;
using seams::MessageIcon;

class ListEditing : public testing_support::MainWindowFixture {
protected:
    // Three files of 1 MB, added and counted.
    void add_three_songs() {
        open_window();
        add_entries({files_.write_sized("a.wav", 1048576).string(),
                     files_.write_sized("b.wav", 1048576).string(),
                     files_.write_sized("c.wav", 1048576).string()});
    }
    std::string name_at(std::size_t row) {
        return std::filesystem::path(entries().at(row)).filename().string();
    }
    std::string names() {
        std::string all;
        for (std::size_t row = 0; row < entries().size(); ++row) all += name_at(row).substr(0, 1);
        return all;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list_view(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(ListEditing, DeleteAllAsksFirstAndLeavesTheTotalsLineBlank) {
    add_three_songs();
    // The answers are used in order, one per prompt: the first, No, leaves all three entries and
    // the count line as they were.
    dialogs_.answers = {MessageAnswer::No, MessageAnswer::Yes};
    // Delete all has no selection to check, so it prompts even with entries unselected.
    trigger("DeleteAll1");
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(label("Label1"), "Altogether : 3 songs");

    trigger("DeleteAll1");
    EXPECT_TRUE(entries().empty());
    // The window's own song count and size total are checked as well as the label texts, since
    // clearing must reset both.
    EXPECT_EQ(window_->song_count(), 0);
    EXPECT_EQ(window_->size_total(), 0);
    // After delete all, the count, size and playtime lines are blank rather than "0 songs";
    // deleting selected entries down to none shows "Altogether : 0 songs" instead, as at the end
    // of the next test.
    for (const char* line : {"Label1", "Label15", "Label20"}) EXPECT_EQ(label(line), "") << line;
    // Only the second prompt, the one answered Yes, is checked for text, caption, icon and
    // buttons.
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[1].text, "Are you sure that you want delete all files?");
    EXPECT_EQ(dialogs_.shown[1].caption, "Description");
    EXPECT_EQ(dialogs_.shown[1].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs_.shown[1].buttons, MessageButtons::YesNo);

    // An empty list is still asked about.
    dialogs_.answers = {MessageAnswer::Yes};
    trigger("DeleteAll1");
    // A third prompt is recorded, so an empty list still prompts before anything happens.
    EXPECT_EQ(dialogs_.shown.size(), 3u);
}

TEST_F(ListEditing, DeleteSelectedAsksFirstThenCountsAgain) {
    open_window();
    // The menu command on an empty list shows no prompt at all, while the Delete key on the same
    // empty list does; the two paths differ here.
    trigger("Deleteallselectedfiles1");  // no entries: nothing at all
    EXPECT_TRUE(dialogs_.shown.empty());
    dialogs_.answers = {MessageAnswer::No};
    press(Qt::Key_Delete);  // the key asks all the same
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Are you sure that you want delete selected files?");

    add_three_songs();
    // Rows 0 and 2 are a.wav and c.wav, so a Yes leaves only b.wav.
    select_rows({0, 2});
    dialogs_.answers = {MessageAnswer::No};
    trigger("Deleteallselectedfiles1");
    EXPECT_EQ(names(), "abc");

    dialogs_.answers = {MessageAnswer::Yes};
    trigger("Deleteallselectedfiles1");
    EXPECT_EQ(names(), "b");
    // The totals are counted again from the one 1048576-byte file left: 1 song and 1.00 MB.
    EXPECT_EQ(label("Label1"), "Altogether : 1 songs");
    EXPECT_EQ(label("Label15"), "Complete Size: 1.00 MB");

    select_rows({0});
    dialogs_.answers = {MessageAnswer::Yes};
    // Shift+Delete goes through the same prompt as Delete.
    press(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(label("Label1"), "Altogether : 0 songs");
}

TEST_F(ListEditing, PanelIsClearedWhenTheEntryItShowsIsDeleted) {
    // Joins the eight panel labels with "|" in a fixed order, so one string compares the whole
    // panel.
    const auto panel = [this] {
        std::string text;
        for (const char* name :
             {"Label12", "Label6", "Label4", "Label14", "Label10", "Label8", "Label19", "Label17"})
            text += label(name) + "|";
        return text;
    };
    // A cleared panel keeps only the "Playtime:" caption in the seventh label; the other labels
    // are empty.
    const std::string blank = "||||||Playtime:||";
    const struct {
        const char* command;
        bool second_b;  // the shown file stands in the list twice
        bool cleared;
    } cases[] = {
        {"DeleteAll1", false, true},
        {"Deleteallselectedfiles1", false, true},
        {"Deleteallselectedfiles1", true, false},  // the file is still in the list
    };
    for (const auto& c : cases) {
        // Each case calls add_three_songs, which calls open_window before adding the files.
        add_three_songs();
        // Appends row 1's path, b.wav, a second time at row 3, so deleting the selected row 1
        // leaves one b.wav in the list and the panel keeps it.
        if (c.second_b) add_entries({entries()[1]});
        select_rows({1});
        // Selecting row 1 must first put b.wav in the panel, or the case tests nothing.
        ASSERT_EQ(label("Label12"), "b.wav");
        dialogs_.answers = {MessageAnswer::Yes};
        trigger(c.command);
        if (c.cleared)
            EXPECT_EQ(panel(), blank) << c.command;
        else
            EXPECT_EQ(label("Label12"), "b.wav") << c.command;
    }
}

TEST_F(ListEditing, NothingIsDeletedWhileMusicPlays) {
    // The language file next to the application gives the texts the error prompts show.
    app_dir_.write("language.lng", "[MISC]\nPRESS_STOP=Press stop first\nSURE_STOP=Stop it first\n");
    add_three_songs();
    select_rows({0});
    // A running Timer1 is what makes the window count as playing. It is stopped again before the
    // checks so nothing later runs with it active.
    child<QTimer>("Timer1")->start();  // a media player is being followed
    trigger("DeleteAll1");
    trigger("Deleteallselectedfiles1");
    press(Qt::Key_Delete);
    child<QTimer>("Timer1")->stop();
    EXPECT_EQ(names(), "abc");
    // Each of the three commands is refused with a message. Delete all and the Delete key show
    // PRESS_STOP, and the menu's delete selected shows SURE_STOP.
    EXPECT_EQ(dialogs_.texts(), (std::vector<std::string>{"Press stop first", "Stop it first", "Press stop first"}));
    for (const auto& shown : dialogs_.shown) {
        EXPECT_EQ(shown.caption, "Description");
        EXPECT_EQ(shown.icon, MessageIcon::Error);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    }
}

TEST_F(ListEditing, MovingAndSortingThroughTheMenu) {
    add_three_songs();
    // D.wav has a capital letter, so the sort below shows its ordering rule: in plain byte order
    // "D" would come before "a", but the result is "abcDe".
    add_entries({files_.write_sized("D.wav", 10).string(), files_.write_sized("e.wav", 10).string()});
    const std::string totals = label("Label15");

    // The caret is put on row 4 before selecting, to check that moving entries leaves it where it
    // was.
    list_view()->setCurrentIndex(list_view()->model()->index(4, 0));
    select_rows({1, 2});
    // Rows 1 and 2 (b, c) move up one as a block, so a drops below them: "abcDe" becomes "bcaDe",
    // and the selection is cleared.
    trigger("Onepositionhigher1");
    EXPECT_EQ(names(), "bcaDe");
    EXPECT_TRUE(list_view()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(list_view()->currentIndex().row(), 4);  // the caret stays
    // The view's row 0 shows the full path held by entry 0, so the view and the track list agree
    // after the move.
    EXPECT_EQ(list_view()->model()->index(0, 0).data().toString().toStdString(), entries()[0]);

    select_rows({1, 2});
    // In "bcaDe" rows 1 and 2 are c and a; moving them down one puts D above them, giving "bDcae".
    trigger("Onepositiondown1");
    EXPECT_EQ(names(), "bDcae");

    select_rows({4});
    trigger("Onepositiondown1");  // the last entry cannot go down
    EXPECT_EQ(names(), "bDcae");

    // The one-time sort also clears the selection. It changes neither the size total nor the
    // prompts, since the same files stay in the list.
    trigger("Onetimesort1");
    EXPECT_EQ(names(), "abcDe");
    EXPECT_TRUE(window_->track_list().selected_indices().empty());
    EXPECT_EQ(label("Label15"), totals);  // nothing to count again
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ListEditing, KeysSelectAllAndOpenTheToolbarMenus) {
    add_three_songs();
    // Shown, so the keys take the desktop's way, shortcuts and all.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    list_view()->setFocus();
    // Ctrl+A selects all three rows; processEvents lets the queued selection change reach the
    // track list before it is read.
    press(Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->track_list().selected_indices(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(list_view()->selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(label("Label12"), "a.wav");  // the panel shows the first selected entry

    // Alt with each letter is paired with the object name of the toolbar menu it must open.
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_A, "JvPopupMenu2"},
                                                    {Qt::Key_E, "PopupMenu2"},
                                                    {Qt::Key_L, "PopupMenu3"},
                                                    {Qt::Key_T, "JvPopupMenu1"},
                                                    {Qt::Key_V, "JvPopupMenu3"}};
    for (const auto& [key, name] : keys) {
        press(key, Qt::AltModifier);
        auto* menu = child<QMenu>(name);
        EXPECT_TRUE(menu->isVisible()) << name;
        // Each menu is hidden again before the next key is pressed.
        menu->hide();
    }
}

}  // namespace
