// The track list's columns: which are shown, and whether the entry column
// shows whole paths or file names. A click on a header never reorders the
// list: sorting stays the deliberate "sort" command.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <algorithm>

#include "app/main_window.h"
#include "tracklist/qt_track_list_model.h"

namespace {

using tracklist::TrackListModel;

// Turns a column's key into text, used both as the menu label and, after "Column", as the action's
// object name, which apply_list_columns looks up again, so both places must build the name the
// same way.
QString column_name(int column) {
    const std::string_view key = TrackListModel::column_key(column);
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Room beside the text, as the view's own cell margins take it.
constexpr int entry_column_margin = 12;

}  // namespace

// Builds the column menu and its named actions, which apply_list_columns and keep_list_columns
// expect to find, so this has to run before either of them.
void TForm1::build_list_columns() {
    QHeaderView* header = ListBox1->horizontalHeader();
    header->setSectionsClickable(false);  // a click would select a whole column or invite sorting
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBox1->setSortingEnabled(false);
    ListBox1->setCornerButtonEnabled(false);
    ListBox1->verticalHeader()->hide();

    ListColumns1 = new QMenu(this);
    ListColumns1->setObjectName(QStringLiteral("ListColumns1"));
    // Only columns from TitleColumn up to ColumnCount get an entry, each checked to start with, so
    // every one of them begins shown.
    for (int column = TrackListModel::TitleColumn; column < TrackListModel::ColumnCount; ++column) {
        QAction* shown = ListColumns1->addAction(column_name(column));
        shown->setObjectName(QStringLiteral("Column") + column_name(column));
        shown->setCheckable(true);
        shown->setChecked(true);
        // apply_list_columns works only through this signal, and toggled fires only when the
        // checked state really changes.
        connect(shown, &QAction::toggled, this,
                [this, column](bool on) { ListBox1->setColumnHidden(column, !on); });
    }
    ListColumns1->addSeparator();
    QAction* names_only = ListColumns1->addAction(QStringLiteral("File names only"));
    names_only->setObjectName(QStringLiteral("FileNamesOnly"));
    names_only->setCheckable(true);
    // Switching between whole paths and file names changes how wide the entries are, so the extent
    // is recomputed right after.
    connect(names_only, &QAction::toggled, this, [this](bool on) {
        guarded([this, on] {
            model_->set_file_names_only(on);
            update_list_extent();
        });
    });
    // The click position comes in header coordinates and is mapped to the screen so the menu opens
    // at the pointer.
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint& at) { ListColumns1->popup(header->mapToGlobal(at)); });
}

void TForm1::apply_list_columns(const app::Options& options) {
    for (int column = TrackListModel::TitleColumn; column < TrackListModel::ColumnCount; ++column) {
        const std::string key(TrackListModel::column_key(column));
        // A column is hidden when its key appears anywhere in hidden_columns, and keys that match
        // no column are passed over.
        const bool hidden = std::ranges::find(options.hidden_columns, key) != options.hidden_columns.end();
        ListColumns1->findChild<QAction*>(QStringLiteral("Column") + column_name(column))
            ->setChecked(!hidden);
    }
    ListColumns1->findChild<QAction*>(QStringLiteral("FileNamesOnly"))->setChecked(options.file_names_only);
}

void TForm1::keep_list_columns(app::Options& options) const {
    // Hidden columns are stored by the same keys that apply_list_columns searches for.
    for (int column = TrackListModel::TitleColumn; column < TrackListModel::ColumnCount; ++column)
        if (ListBox1->isColumnHidden(column))
            options.hidden_columns.emplace_back(TrackListModel::column_key(column));
    options.file_names_only = model_->file_names_only();
}

// The section width is the model's extent plus the margin: an extent of 300 gives a section of
// 312.
void TForm1::fit_entry_column() {
    ListBox1->horizontalHeader()->resizeSection(TrackListModel::EntryColumn,
                                                model_->extent() + entry_column_margin);
}
