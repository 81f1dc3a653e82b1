// The controls of the main window, at the places users know them.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

#include "texts/character_sets.h"
#include "app/main_window.h"
#include "app/qt_clickable_label.h"
#include "tracklist/qt_track_list_model.h"

namespace {

// Lays out the main window in code: every control gets a fixed place and size inside a client
// widget whose minimum size is the smallest window, and each signal reaches its handler through
// guarded(). build_window creates the banner, menus, toolbar, track list, panel, hidden remote
// buttons, character-set box and labels in that order. It then hands the finished client to
// note_minimum_layout, which records every control's place so a larger window can grow from it.
// fit_text_rows later sets the table rows and panel lines to the font's height, and
// arrange_toolbar shares the toolbar's width among its buttons.
constexpr int client_width = 543;
constexpr int client_height = 562;
// Room above and below a line of text: with it, the font's own line spacing
// holds accented capitals and descenders whole.
constexpr int text_row_margin = 4;
// The panel's lines are never closer than this, the places users know.
constexpr int panel_row_step = 17;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Without a width the widget is moved and then sized to its contents by adjustSize, so a label
// fits its caption; with one, the given rectangle is set as it stands. The object name is what
// note_minimum_layout and fit_text_rows search for.
template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width = -1, int height = -1) {
    widget->setObjectName(text(name));
    if (width < 0) {
        widget->move(left, top);
        widget->adjustSize();
    } else {
        widget->setGeometry(left, top, width, height);
    }
    return widget;
}

// Labels always take the default size arguments, so each is sized to its caption, and
// set_label_text sizes it again whenever its text changes.
QLabel* label(QWidget* parent, const char* name, const char* caption, int left, int top) {
    return place(new QLabel(text(caption), parent), name, left, top);
}

}  // namespace

void TForm1::build_window() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    // The places below are those of the smallest window; a larger one grows from them.
    client->setMinimumSize(client_width, client_height);
    setCentralWidget(client);

    Image1 = place(new QLabel(text("  Zumaro Trackferry"), client), "Image1", 0, 0, client_width, 52);
    Image1->setStyleSheet(text("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d3557, stop:1 #457b9d);"
                               "color: white; font-size: 20px; font-weight: bold;"));

    // build_menus has to run before build_toolbar: the toolbar's buttons take the menu pointers it
    // sets, and a button handed a null menu gets none.
    build_menus();
    build_toolbar(client);

    // The clicked signal belongs to ClickableLabel, so it is connected through this pointer rather
    // than through Label1.
    auto* count_label = new ClickableLabel(client);
    Label1 = place(count_label, "Label1", 56, 138);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    connect(count_label, &ClickableLabel::clicked, this, [this] { guarded([this] { Label1Click(); }); });

    Label18 = label(client, "Label18", "", 200, 132);
    // The bar stays hidden until a long task shows it; the disc image job sets its own range
    // before it starts.
    ProgressBar1 = place(new QProgressBar(client), "ProgressBar1", 308, 130, 225, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();

    ListBox1 = place(new QTableView(client), "ListBox1", 1, 152, 537, 246);
    // setModel comes before attach_selection and connect_list_events because it gives the view a
    // new selection model, and connections made to an earlier one would never fire.
    model_ = new tracklist::TrackListModel(track_list_, this);
    ListBox1->setModel(model_);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox1->setShowGrid(false);
    ListBox1->setWordWrap(false);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    build_list_columns();
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    model_->attach_selection(ListBox1->selectionModel());
    // The signal gives a point in viewport coordinates, hence the mapping from the viewport to the
    // screen.
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(ListBox1->viewport()->mapToGlobal(at)); });
    connect_list_events();

    Label2 = label(client, "Label2", "", 5, 401);
    // As tall as the desktop's check box asks, between the list and the panel.
    CheckBox2 = place(new QCheckBox(text("Stay on top"), client), "CheckBox2", 368, 399, 169, 20);
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox2Click(); }); });

    build_panel1(client);

    // Stop and the four remote buttons start hidden and keep no member pointer;
    // note_minimum_layout finds them by these object names, so they still move with the list's
    // bottom edge.
    auto* stop = place(new QPushButton(text("Sto&p"), client), "Button7", 8, 440, 75, 25);
    stop->hide();
    const struct { const char* name; const char* caption; int left; } remote_buttons[] = {
        {"Button11", ">>", 88}, {"Button12", "<<", 117}, {"Button13", "+", 152}, {"Button14", "-", 184}};
    for (const auto& b : remote_buttons) place(new QPushButton(text(b.caption), client), b.name, b.left, 440, 29, 25)->hide();
    build_playback();

    Label16 = label(client, "Label16", "", 8, 478);

    cbb1 = place(new QComboBox(client), "cbb1", 0, 518, 161, 22);
    for (const texts::CharacterSet& set : texts::character_sets())
        cbb1->addItem(QString::fromUtf8(set.item_text.data(), static_cast<qsizetype>(set.item_text.size())));
    // The index is set before the signal is connected, so it calls no cbb1Change; item positions
    // follow character_sets(), which is what the index refers to.
    cbb1->setCurrentIndex(texts::default_character_set_index);
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { cbb1Change(); }); });

    Label20 = label(client, "Label20", "", 0, 544);
    build_update_check();
    // This has to stay last: it looks up each control by name and records its current geometry, so
    // every control must exist and stand at its smallest-window place by then.
    note_minimum_layout(client);
}

// Six caption and value pairs, 17 pixels apart from 4: title 4, artist 21, album 38, year 55,
// genre 72, comment 89; playtime follows at 106 and the complete size at 124. Each value label
// reaches its member through the pointer in the table.
void TForm1::build_panel1(QWidget* client) {
    Panel1 = place(new QFrame(client), "Panel1", 229, 419, 308, 142);
    static_cast<QFrame*>(Panel1)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const struct { const char* caption_name; const char* caption; const char* value_name; QLabel** value; } rows[] = {
        {"Label11", "Title:", "Label12", &Label12}, {"Label5", "Artist:", "Label6", &Label6},
        {"Label3", "Album:", "Label4", &Label4},    {"Label13", "Year:", "Label14", &Label14},
        {"Label9", "Genre:", "Label10", &Label10},  {"Label7", "Com.:", "Label8", &Label8},
    };
    int top = 4;
    for (const auto& row : rows) {
        label(Panel1, row.caption_name, row.caption, 6, top);
        *row.value = label(Panel1, row.value_name, "", 52, top);
        top += 17;
    }
    Label19 = label(Panel1, "Label19", playtime_caption, 6, 106);
    Label17 = label(Panel1, "Label17", "", 150, 106);
    Label15 = label(Panel1, "Label15", "", 6, 124);
    // On the year's line, which leaves room for it.
    label(Panel1, "FormatCaption", "Format:", 150, 55);
    FormatValue = label(Panel1, "FormatValue", "", 200, 55);
}

// Example: with a line spacing of 16 the table rows are 20 pixels high and the panel step is
// max(17, 18) = 18, so the lines stand at 4, 22, 40 and so on; with a spacing of 14 the step stays
// 17. Each label keeps its x.
void TForm1::fit_text_rows() {
    const int row_height = QFontMetrics(ListBox1->font()).lineSpacing() + text_row_margin;
    QHeaderView* rows = ListBox1->verticalHeader();
    rows->setMinimumSectionSize(row_height);
    rows->setDefaultSectionSize(row_height);
    rows->setSectionResizeMode(QHeaderView::Fixed);  // one height: the view needs no row measured

    // The panel's lines in their order, each pair of caption and value on one line.
    const int step =
        std::max(panel_row_step, QFontMetrics(Panel1->font()).lineSpacing() + text_row_margin / 2);
    // Lines with fewer than four names are padded with null pointers, which the loop skips; the
    // order here is the panel's lines from top to bottom.
    const char* const lines[][4] = {
        {"Label11", "Label12"}, {"Label5", "Label6"},
        {"Label3", "Label4"},   {"Label13", "Label14", "FormatCaption", "FormatValue"},
        {"Label9", "Label10"},  {"Label7", "Label8"},
        {"Label19", "Label17"}, {"Label15"}};
    int top = 4;
    for (const auto& line : lines) {
        for (const char* name : line) {
            if (name == nullptr) continue;
            auto* control = Panel1->findChild<QLabel*>(text(name));
            control->move(control->x(), top);
        }
        top += step;
    }
}

void TForm1::build_toolbar(QWidget* client) {
    auto* panel = new QFrame(client);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2 = place(panel, "Panel2", 0, 52, client_width, 73);

    const struct {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap picture;
        QMenu* menu;
        bool flat;
    } buttons[] = {
        {"Button1", "&Add", QStyle::SP_FileDialogNewFolder, JvPopupMenu2, true},
        {"JvxSpeedButton3", "Copy/Sa&ve", QStyle::SP_DialogSaveButton, JvPopupMenu3, true},
        {"JvxSpeedButton1", "Op&tions", QStyle::SP_FileDialogDetailedView, JvPopupMenu1, false},
        {"JVButton2", "P&laylist Options", QStyle::SP_FileDialogListView, PopupMenu3, true},
        {"Button8", "&Start MP3", QStyle::SP_MediaPlay, nullptr, true},
        {"JvxSpeedButton2", "H&elp/About", QStyle::SP_DialogHelpButton, PopupMenu2, true},
        {"JvxSpeedButton4", "&Close", QStyle::SP_DialogCloseButton, nullptr, true},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(Panel2);
        button->setObjectName(text(b.name));
        button->setText(text(b.caption));
        button->setIcon(style()->standardIcon(b.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(b.flat);
        if (b.menu) {
            button->setMenu(b.menu);
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    arrange_toolbar();
    // Only Close gets a click handler here; the buttons with a menu open it at once on press.
    connect(Panel2->findChild<QToolButton*>(text("JvxSpeedButton4")), &QToolButton::clicked, this,
            [this] { guarded([this] { JvxSpeedButton4Click(); }); });
}

void TForm1::arrange_toolbar() {
    // Each button as wide as its caption asks, the room left shared out evenly
    // (or, when the captions ask for more than there is, taken from each alike).
    const auto buttons = Panel2->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    // Integer division truncates toward zero, so up to one pixel per button stays unused at the
    // right. Example: a 543-pixel panel wanting 492 for seven buttons gives 51/7 = 7 each; wanting
    // 560 gives -17/7 = -2. build_toolbar creates its seven buttons before its first call.
    const int share = (Panel2->width() - toolbar_width_wanted()) / static_cast<int>(buttons.size());
    int left = 1;
    for (QToolButton* button : buttons) {
        const int width = button->sizeHint().width() + share;
        // Buttons start inside the frame at 1,2 and take 69 of the panel's 73 pixels in height.
        button->setGeometry(left, 2, width, 69);
        left += width;
    }
}

// The width all captions ask for with no share added: fit_captions makes it the client's minimum
// width, and arrange_toolbar subtracts it from the panel's width.
int TForm1::toolbar_width_wanted() const {
    int wanted = 2;  // the panel's frame
    for (const QToolButton* button : Panel2->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        wanted += button->sizeHint().width();
    return wanted;
}
