/*
 * Shows a TrackList as a table model and learns of list changes as its observer. Summary columns
 * are cached in columns_, keyed by entry text. A missing row is requested from the ColumnReader
 * through read_ahead. Deliveries are queued to take_columns, which adds them to the cache and
 * schedules one batched repaint. Selection flows both ways: selection_changed pushes the list's
 * selection into the view, and view_selection_changed writes the view's changes back.
 * applying_selection_ stops the first from echoing through the second. Unmeasured records which
 * entries the window still has to measure for the entry column's width.
 */
#include "tracklist/qt_track_list_model.h"

#include <algorithm>
#include <utility>

#include "texts/character_sets.h"

namespace tracklist {
namespace {

// Rows read after the one asked for: a page scrolled down a little shows at once.
constexpr int rows_ahead = 16;

QString from_utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string_view TrackListModel::column_key(int column) {
    static constexpr std::string_view keys[] = {"", "Title", "Artist", "Album", "Time", "Format"};
    // Columns outside 0..ColumnCount-1 give an empty key, as does the entry column.
    return column >= 0 && column < ColumnCount ? keys[column] : std::string_view{};
}

TrackListModel::TrackListModel(TrackList& list, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      reader_(std::make_unique<ColumnReader>([this](const std::string& entry, EntryColumns columns) {
          // Handed to the model's own thread; dropped when the model is gone.
          QMetaObject::invokeMethod(
              this, [this, entry, columns = std::move(columns)] { take_columns(entry, columns); },
              Qt::QueuedConnection);
      })) {
    // set_observer replaces any earlier observer, so the list tells only this model.
    list_.set_observer(this);
}

TrackListModel::~TrackListModel() {
    reader_.reset();  // nothing is delivered any more
    list_.set_observer(nullptr);
}

int TrackListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int TrackListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end of the list give nothing.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.size()) return {};
    if (role == Qt::DisplayRole) {
        if (index.column() == EntryColumn)
            return display_text(list_.entry(static_cast<std::size_t>(index.row())));
        return summary_text(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole && index.column() == TimeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TrackListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == EntryColumn) return names_only_ ? QStringLiteral("Name") : QStringLiteral("Path");
    const std::string_view key = column_key(section);
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

QVariant TrackListModel::summary_text(int row, int column) const {
    // Keyed by entry text, so duplicate entries share one read and one cached summary.
    const auto found = columns_.find(list_.entry(static_cast<std::size_t>(row)));
    if (found == columns_.end()) {
        // Until the columns arrive the cell is blank; the batched dataChanged from take_columns
        // repaints it.
        read_ahead(row);
        return QString();
    }
    // The field of each column after the entry's.
    static constexpr std::string EntryColumns::*fields[] = {&EntryColumns::title, &EntryColumns::artist,
                                                            &EntryColumns::album, &EntryColumns::time,
                                                            &EntryColumns::format};
    // Maps columns 1..5 to fields 0..4, so TimeColumn (4) reads fields[3], the time; data only
    // sends columns from TitleColumn on.
    return from_utf8(found->second.*fields[column - TitleColumn]);
}

void TrackListModel::read_ahead(int row) const {
    // The reader takes the latest first: the row asked for is asked for last.
    const int last = std::min(row + rows_ahead, rowCount() - 1);
    for (int ahead = last; ahead >= row; --ahead) {
        const std::string& entry = list_.entry(static_cast<std::size_t>(ahead));
        // An entry whose columns have not arrived yet is requested again on every call.
        if (!columns_.contains(entry)) reader_->request(entry);
    }
}

bool TrackListModel::has_columns(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < list_.size() &&
           columns_.contains(list_.entry(static_cast<std::size_t>(row)));
}

void TrackListModel::read_again(const std::vector<std::string>& entries) {
    // Erased entries are then missing from the cache, so the repaint makes summary_text request
    // them again.
    for (const std::string& entry : entries) columns_.erase(entry);
    refresh_summary_columns();
}

void TrackListModel::take_columns(const std::string& entry, EntryColumns columns) {
    // Replaces any older columns kept for the same entry text.
    columns_.insert_or_assign(entry, std::move(columns));
    // One repaint for all that arrived meanwhile, not one per file.
    if (refresh_pending_) return;
    // Cleared again by refresh_summary_columns, after which the next delivery schedules a new
    // repaint.
    refresh_pending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { refresh_summary_columns(); }, Qt::QueuedConnection);
}

void TrackListModel::refresh_summary_columns() {
    refresh_pending_ = false;
    // An empty list has no rows, so index(rowCount() - 1, …) would not be a valid cell.
    if (!list_.empty())
        emit dataChanged(index(0, TitleColumn), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

QString TrackListModel::display_text(const std::string& entry) const {
    const QString text = QString::fromStdString(texts::entry_display_text(entry, encoding_));
    // lastIndexOf gives -1 when there is no '/', so +1 keeps the whole text; "/music/a.mp3" gives
    // "a.mp3".
    return names_only_ ? text.mid(text.lastIndexOf(QLatin1Char('/')) + 1) : text;
}

void TrackListModel::set_encoding(const char* encoding) {
    // Only the pointer is kept, not the text, so the caller's string must stay valid.
    encoding_ = encoding;
    if (!list_.empty())
        emit dataChanged(index(0, EntryColumn), index(rowCount() - 1, EntryColumn), {Qt::DisplayRole});
}

void TrackListModel::set_file_names_only(bool names_only) {
    if (names_only == names_only_) return;
    names_only_ = names_only;
    // Shorter or longer texts change the widest entry, so every entry is measured again.
    measure_all_again();
    emit headerDataChanged(Qt::Horizontal, EntryColumn, EntryColumn);
    if (!list_.empty())
        emit dataChanged(index(0, EntryColumn), index(rowCount() - 1, EntryColumn), {Qt::DisplayRole});
}

void TrackListModel::attach_selection(QItemSelectionModel* selection) {
    selection_ = selection;
    connect(selection_, &QItemSelectionModel::selectionChanged, this, &TrackListModel::view_selection_changed);
}

TrackListModel::Unmeasured TrackListModel::take_unmeasured() {
    // Returns what was pending and leaves nothing pending.
    return std::exchange(unmeasured_, {false, {}});
}

void TrackListModel::entries_appended(std::size_t first, std::size_t count) {
    // When everything is already due for measuring, the appended names need not be collected.
    if (!unmeasured_.all) {
        const auto& entries = list_.entries();
        unmeasured_.appended.insert(unmeasured_.appended.end(), entries.begin() + static_cast<std::ptrdiff_t>(first),
                                    entries.begin() + static_cast<std::ptrdiff_t>(first + count));
    }
    // TrackList::append never reports a count of zero, so first + count - 1 is a valid last row.
    // The list already holds the rows when begin and end are issued together.
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + count - 1));
    endInsertRows();
}

void TrackListModel::entries_rewritten(std::size_t first, std::size_t last) {
    // A rewritten entry may name a file that changed (its tags were edited): read anew.
    for (std::size_t row = first; row <= last && row < list_.size(); ++row) columns_.erase(list_.entry(row));
    emit dataChanged(index(static_cast<int>(first), EntryColumn),
                     index(static_cast<int>(last), ColumnCount - 1), {Qt::DisplayRole});
}

void TrackListModel::entries_reset() {
    measure_all_again();
    // A non-empty list keeps its cache after a sort or a removal, so rows that remain show their
    // summaries at once.
    if (list_.empty()) columns_.clear();  // a new list begins: nothing kept is of use
    beginResetModel();
    endResetModel();
}

void TrackListModel::selection_changed() {
    if (selection_ == nullptr) return;
    // One range per run of adjacent rows: selecting all of a long list stays quick.
    QItemSelection selection;
    const std::vector<std::size_t> rows = list_.selected_indices();
    // Rows 2, 3, 4 and 7 become two ranges: rows 2–4 and row 7, each spanning every column.
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) ++end;
        selection.select(index(static_cast<int>(rows[start]), EntryColumn),
                         index(static_cast<int>(rows[end]), ColumnCount - 1));
        start = end + 1;
    }
    // The view's selectionChanged fires inside select; the flag keeps view_selection_changed from
    // writing it back into the list.
    applying_selection_ = true;
    selection_->select(selection, QItemSelectionModel::ClearAndSelect);
    applying_selection_ = false;
}

void TrackListModel::view_selection_changed(const QItemSelection& selected, const QItemSelection& deselected) {
    if (applying_selection_) return;
    auto apply = [this](const QItemSelection& ranges, bool on) {
        for (const QItemSelectionRange& range : ranges)
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (static_cast<std::size_t>(row) < list_.size()) list_.set_selected(static_cast<std::size_t>(row), on);
    };
    // Deselections go first, so a row that appears in both ends up selected.
    apply(deselected, false);
    apply(selected, true);
}

}  // namespace tracklist
