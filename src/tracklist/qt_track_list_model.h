#pragma once
// Shows a TrackList in a list view: one row per entry, drawn in the chosen
// encoding, every row as wide as the list's extent so the view's horizontal
// scroll range is exactly that extent. Keeps the view's selection and the
// list's selection the same in both directions.

#include <QAbstractListModel>
#include <QItemSelectionModel>

#include <string>
#include <vector>

#include "tracklist/track_list.h"

namespace tracklist {

class TrackListModel : public QAbstractListModel, private TrackListObserver {
    Q_OBJECT
public:
    TrackListModel(TrackList& list, int row_height, QObject* parent = nullptr);
    ~TrackListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Entry bytes are decoded with this iconv encoding for display.
    void set_encoding(const char* encoding);
    // An entry as its row shows it.
    QString display_text(const std::string& entry) const;

    void set_extent(int pixels);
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

    TrackList& list_;
    int row_height_;
    int extent_ = 0;
    Unmeasured unmeasured_;
    const char* encoding_ = "UTF-8";
    QItemSelectionModel* selection_ = nullptr;
    bool applying_selection_ = false;
};

}  // namespace tracklist
