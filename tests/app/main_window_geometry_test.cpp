// The main window's size: the smallest layout, the room of a larger window
// given to the track list, and size, place and maximised state kept between runs.
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include <optional>
#include <string>

#include "main_window_fixture.h"

namespace {

// The settings group the window's size, place and maximised state are read from and written to.
constexpr const char* window_key = "Zumaro\\Trackferry\\Window";

class WindowGeometry : public testing_support::MainWindowFixture {
protected:
    QWidget* client() { return window_->centralWidget(); }
    // Only direct children of the central widget are compared; the toolbar's buttons sit inside
    // Panel2 and are checked separately below.
    std::vector<QWidget*> controls() {
        std::vector<QWidget*> all;
        for (QWidget* control : client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            all.push_back(control);
        return all;
    }
    QRect place(const char* name) { return child<QWidget>(name)->geometry(); }

    // Every control, shown or waiting to be shown, lies inside the window and
    // on no other; the toolbar buttons share the toolbar without overlapping.
    void expect_tidy_layout() {
        // The client's own rect is in the same coordinates as its children's geometry, so
        // containment can be tested directly.
        const QRect inside = client()->rect();
        const std::vector<QWidget*> all = controls();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const QString name = all[i]->objectName();
            EXPECT_TRUE(inside.contains(all[i]->geometry())) << name.toStdString() << " outside the window";
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
                    << name.toStdString() << " overlaps " << all[j]->objectName().toStdString();
        }
        const auto* toolbar = child<QWidget>("Panel2");
        // Each button must start at or after the previous one's right edge plus one, so, in the
        // order findChildren returns them, the buttons run left to right without overlapping.
        int right = 0;
        for (const QToolButton* button : toolbar->findChildren<QToolButton*>()) {
            EXPECT_TRUE(toolbar->rect().contains(button->geometry())) << button->objectName().toStdString();
            EXPECT_GE(button->x(), right) << button->objectName().toStdString();
            right = button->geometry().right() + 1;
        }
    }

    // Writes values under window_key before open_window, so the window finds them when it starts.
    void store(const std::vector<std::pair<const char*, const char*>>& values) {
        for (const auto& [name, value] : values) settings_.set_value(window_key, name, value);
    }
    // A missing value reads as "(none)", which makes a missing key show as a readable mismatch.
    std::string stored(const char* name) { return settings_.value(window_key, name).value_or("(none)"); }
};

TEST_F(WindowGeometry, TheListTakesTheRoomOfALargerWindowAndTheControlsFollowIt) {
    TForm1& form = open_window();
    add_entries({files_.write_sized("song.wav", 1048576).string()});
    // Selecting a row fills the panel and totals labels, so the layout is checked with text in
    // them.
    select_rows({0});  // the panel and the totals lines hold texts
    form.show();
    // The smallest window is the layout the controls are built in.
    form.resize(form.minimumSizeHint());
    QCoreApplication::processEvents();
    EXPECT_EQ(client()->size(), QSize(543, 562));
    EXPECT_EQ(place("ListBox1"), QRect(1, 152, 537, 246));
    EXPECT_EQ(place("Panel1"), QRect(229, 419, 308, 142));
    expect_tidy_layout();
    const QRect small_list = place("ListBox1");
    const QRect small_panel = place("Panel1");
    const QRect small_charset = place("cbb1");

    form.resize(1600, 1000);
    QCoreApplication::processEvents();
    expect_tidy_layout();
    const QRect list = place("ListBox1");
    // The list grows by exactly the extra client size: a client 100 pixels wider gives a list 100
    // pixels wider, with its top-left corner fixed.
    const QSize extra = client()->size() - QSize(543, 562);
    EXPECT_EQ(list, QRect(small_list.topLeft(), small_list.size() + extra));
    // The banner and the toolbar stretch across the window.
    for (const char* across : {"Image1", "Panel2"})
        EXPECT_EQ(place(across).width(), client()->width()) << across;
    // The panel stays at the list's lower right corner, the character sets at its lower left.
    EXPECT_EQ(place("Panel1").topLeft() - list.bottomRight(),
              small_panel.topLeft() - small_list.bottomRight());
    // The panel keeps its size and only moves with the list's corner.
    EXPECT_EQ(place("Panel1").size(), small_panel.size());
    EXPECT_EQ(place("cbb1").topLeft() - list.bottomLeft(), small_charset.topLeft() - small_list.bottomLeft());
}

TEST_F(WindowGeometry, SizePlaceAndMaximisedStateAreSavedAtClose) {
    TForm1& form = open_window();
    form.show();
    const QRect chosen(40, 30, 700, 650);
    form.setGeometry(chosen);
    form.close();
    // Values are stored as text. Maximized is "0" because the window was closed in its normal
    // state.
    const std::pair<const char*, std::string> expected[] = {
        {"Left", "40"}, {"Top", "30"}, {"Width", "700"}, {"Height", "650"}, {"Maximized", "0"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(stored(name), value) << name;

    // A second window reads the values just saved and must come up at exactly the chosen
    // rectangle.
    TForm1& again = open_window();
    EXPECT_EQ(again.geometry(), chosen);
    again.show();
    again.showMaximized();
    QCoreApplication::processEvents();
    again.close();
    EXPECT_EQ(stored("Maximized"), "1");
    // Closing while maximised keeps Width at 700, the normal size, not the maximised one.
    EXPECT_EQ(stored("Width"), "700");  // the size it returns to
}

TEST_F(WindowGeometry, SavedGeometryIsRestoredAtStart) {
    // The screen centre is the reference for the case whose saved place lies off every screen.
    const QPoint screen_centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const struct {
        const char* what;
        const char* left;
        const char* top;
        QSize size;
        const char* maximized;
        std::optional<QPoint> place;  // none: centred on the screen
        bool smallest;                // smaller than the layout: the smallest window
    } cases[] = {
        {"on the screen", "40", "30", {700, 650}, "0", QPoint(40, 30), false},
        {"maximised", "40", "30", {700, 650}, "1", QPoint(40, 30), false},
        {"off every screen", "-5000", "4000", {700, 650}, "0", std::nullopt, false},
        {"smaller than the layout", "40", "30", {100, 80}, "0", QPoint(40, 30), true},
    };
    // Each case stores a full set of values, then opens a window that reads them.
    for (const auto& c : cases) {
        const std::string width = std::to_string(c.size.width());
        const std::string height = std::to_string(c.size.height());
        store({{"Left", c.left},
               {"Top", c.top},
               {"Width", width.c_str()},
               {"Height", height.c_str()},
               {"Maximized", c.maximized}});
        TForm1& form = open_window();
        const QRect at = form.geometry();
        EXPECT_EQ(form.isMaximized(), std::string_view(c.maximized) == "1") << c.what;
        // A saved 100 by 80 is below the layout, so the window comes up at minimumSizeHint
        // instead.
        EXPECT_EQ(at.size(), c.smallest ? form.minimumSizeHint() : c.size) << c.what;
        if (c.place)
            EXPECT_EQ(at.topLeft(), *c.place) << c.what;
        else
            EXPECT_LE((at.center() - screen_centre).manhattanLength(), 2) << c.what;
    }
}

TEST_F(WindowGeometry, MissingOrDamagedValuesLeaveTheSmallestWindow) {
    // "thirty" is not a number and Maximized is missing, so the stored values are not used and the
    // window keeps the 543 by 562 layout.
    store({{"Left", "40"}, {"Top", "thirty"}, {"Width", "700"}, {"Height", "650"}});
    TForm1& form = open_window();
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(client()->size(), QSize(543, 562));
    EXPECT_FALSE(form.isMaximized());
}

}  // namespace
