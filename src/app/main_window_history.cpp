// The "History" menu: below "Delete history list", a separator and the
// playlists the program wrote last, newest first; a click loads one.
#include <QAction>
#include <QMenu>

#include "app/main_window.h"

namespace {

QString from_bytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TForm1::build_history() {
    HistoryList1.RegPath = "Zumaro\\Trackferry";
    HistoryList1.RegKey = "MRUList";
    HistoryList1.OnChange = [this] { show_history_entries(); };
    HistoryList1.SetMaxItems(4);  // the first assignment loads the stored list
}

void TForm1::show_history_entries() {
    // Later, not now: this may run inside a handler of one of these items.
    if (history_separator_) history_items_.push_back(history_separator_);
    for (QAction* item : history_items_) {
        History->removeAction(item);
        item->deleteLater();
    }
    history_items_.clear();
    history_separator_ = nullptr;
    if (HistoryList1.entries().empty()) return;

    history_separator_ = History->addSeparator();
    for (const std::string& path : HistoryList1.entries()) {
        QAction* item = History->addAction(from_bytes(app::THistoryList::caption(path)));
        item->setToolTip(from_bytes(path));
        item->setStatusTip(from_bytes(path));
        connect(item, &QAction::triggered, this, [this, path] { guarded([this, path] { HistoryList1Click(path); }); });
        history_items_.push_back(item);
    }
}

void TForm1::Deletehistorylist1Click() { HistoryList1.DeleteHistory(); }
