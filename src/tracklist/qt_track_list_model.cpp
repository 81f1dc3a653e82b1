#include "tracklist/qt_track_list_model.h"

#include <QSize>

#include <utility>

#include "texts/character_sets.h"

namespace tracklist {

TrackListModel::TrackListModel(TrackList& list, int row_height, QObject* parent)
    : QAbstractListModel(parent), list_(list), row_height_(row_height) {
    list_.set_observer(this);
}

TrackListModel::~TrackListModel() { list_.set_observer(nullptr); }

int TrackListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.size()) return {};
    if (role == Qt::DisplayRole) return display_text(list_.entry(static_cast<std::size_t>(index.row())));
    if (role == Qt::SizeHintRole) return QSize(extent_, row_height_);
    return {};
}

QString TrackListModel::display_text(const std::string& entry) const {
    return QString::fromStdString(texts::entry_display_text(entry, encoding_));
}

void TrackListModel::set_encoding(const char* encoding) {
    encoding_ = encoding;
    if (!list_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}

void TrackListModel::set_extent(int pixels) {
    // Rows are uniform, so the view re-measures everything from one size hint.
    emit layoutAboutToBeChanged();
    extent_ = pixels;
    emit layoutChanged();
}

void TrackListModel::attach_selection(QItemSelectionModel* selection) {
    selection_ = selection;
    connect(selection_, &QItemSelectionModel::selectionChanged, this, &TrackListModel::view_selection_changed);
}

TrackListModel::Unmeasured TrackListModel::take_unmeasured() {
    return std::exchange(unmeasured_, {false, {}});
}

void TrackListModel::entries_appended(std::size_t first, std::size_t count) {
    if (!unmeasured_.all) {
        const auto& entries = list_.entries();
        unmeasured_.appended.insert(unmeasured_.appended.end(), entries.begin() + static_cast<std::ptrdiff_t>(first),
                                    entries.begin() + static_cast<std::ptrdiff_t>(first + count));
    }
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + count - 1));
    endInsertRows();
}

void TrackListModel::entries_rewritten(std::size_t first, std::size_t last) {
    emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)), {Qt::DisplayRole});
}

void TrackListModel::entries_reset() {
    measure_all_again();
    beginResetModel();
    endResetModel();
}

void TrackListModel::selection_changed() {
    if (selection_ == nullptr) return;
    // One range per run of adjacent rows: selecting all of a long list stays quick.
    QItemSelection selection;
    const std::vector<std::size_t> rows = list_.selected_indices();
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) ++end;
        selection.select(index(static_cast<int>(rows[start])), index(static_cast<int>(rows[end])));
        start = end + 1;
    }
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
    apply(deselected, false);
    apply(selected, true);
}

}  // namespace tracklist
