#pragma once
// Shows a TrackList in a table: one row per entry, the entry drawn in the
// chosen encoding (its whole path or its file name alone), then columns from
// the file's audio summary. The summaries are read in the background for the
// rows the view asks for (and a few after them) and kept per entry until the
// entry changes, so a long list stays fluid. Keeps the view's selection and
// the list's selection the same in both directions.

#include <QAbstractTableModel>
#include <QItemSelectionModel>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tracklist/column_reader.h"
#include "tracklist/entry_columns.h"
#include "tracklist/track_list.h"

namespace tracklist {

class TrackListModel : public QAbstractTableModel, private TrackListObserver {
    Q_OBJECT
public:
    enum Column {
        EntryColumn,
        TitleColumn,
        ArtistColumn,
        AlbumColumn,
        TimeColumn,
        FormatColumn,
        ColumnCount
    };
    // The name of a column in the options and its header; the entry column has none.
    static std::string_view column_key(int column);

    explicit TrackListModel(TrackList& list, QObject* parent = nullptr);
    ~TrackListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Entry bytes are decoded with this iconv encoding for display.
    void set_encoding(const char* encoding);
    // An entry as its row shows it.
    QString display_text(const std::string& entry) const;
    // Whether the entry column shows the file name alone instead of the whole path.
    void set_file_names_only(bool names_only);
    bool file_names_only() const { return names_only_; }

    // Whether the row's summary columns are read: what they show is final.
    bool has_columns(int row) const;
    // The files of these entries changed (their tags were edited): read them anew.
    void read_again(const std::vector<std::string>& entries);

    // The width of the widest entry as drawn: the window sizes the entry column by it.
    void set_extent(int pixels) { extent_ = pixels; }
    int extent() const { return extent_; }

    // The entries whose width the extent has not taken in yet: every entry
    // after anything but an append (a removal may have taken the widest),
    // else those appended since the last call. Taking them starts anew.
    struct Unmeasured {
        bool all = true;
        std::vector<std::string> appended;
    };
    Unmeasured take_unmeasured();
    bool has_unmeasured() const { return unmeasured_.all || !unmeasured_.appended.empty(); }
    // Every entry is to be measured again (what was taken could not be measured).
    void measure_all_again() { unmeasured_ = {true, {}}; }

    // The view's selection model to keep in step with the list.
    void attach_selection(QItemSelectionModel* selection);

private:
    void entries_appended(std::size_t first, std::size_t count) override;
    void entries_rewritten(std::size_t first, std::size_t last) override;
    void entries_reset() override;
    void selection_changed() override;
    void view_selection_changed(const QItemSelection& selected, const QItemSelection& deselected);
    QVariant summary_text(int row, int column) const;
    // Asks for the row's columns and those of the few rows after it not read yet.
    void read_ahead(int row) const;
    void take_columns(const std::string& entry, EntryColumns columns);
    void refresh_summary_columns();

    TrackList& list_;
    int extent_ = 0;
    Unmeasured unmeasured_;
    const char* encoding_ = "UTF-8";
    bool names_only_ = false;
    std::unordered_map<std::string, EntryColumns> columns_;
    bool refresh_pending_ = false;
    std::unique_ptr<ColumnReader> reader_;
    QItemSelectionModel* selection_ = nullptr;
    bool applying_selection_ = false;
};

}  // namespace tracklist
