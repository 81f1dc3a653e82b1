// What the list knows from inside its files: the complete size and playtime,
// the information panel on the selected entry, and the size of the selection.
#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

#include <algorithm>

#include "app/main_window_progress.h"
#include "tracklist/entry_information.h"

namespace {

QString from_bytes(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void set_label_text(QLabel* label, std::string_view text) {
    label->setText(from_bytes(text));
    label->adjustSize();
}

}  // namespace

std::optional<tracklist::ListTotals> TForm1::read_figures(std::vector<std::string> entries, bool stoppable) {
    WorkProgress progress(*this, stoppable);
    return tracklist::compute_totals(entries, error_reporter_, [&](std::size_t done, std::size_t total) {
        return progress.step(QStringLiteral("READ %1:%2").arg(done).arg(total),
                             static_cast<int>(done * 100 / total));
    });
}

TForm1::PassEnd TForm1::run_totals_pass(bool stoppable) {
    const std::uint64_t revision = track_list_.content_revision();
    const std::optional<tracklist::ListTotals> totals = read_figures(track_list_.entries(), stoppable);
    if (!totals) return PassEnd::Stopped;
    if (track_list_.content_revision() != revision) return PassEnd::Outdated;
    size_total_ = totals->size_total;
    set_label_text(Label15, tracklist::complete_size_text(size_total_, number_format()));
    set_label_text(Label20, tracklist::complete_playtime_text(totals->playtime_total));
    return PassEnd::Applied;
}

void TForm1::show_selected_size() {
    const std::uint64_t revision = track_list_.revision();
    const std::optional<tracklist::ListTotals> totals = read_figures(track_list_.selected_entries(), false);
    // A selection changed meanwhile has shown its own size; a switched-off option none.
    if (!totals || track_list_.revision() != revision || !SizefromselectMP3s1->isChecked()) return;
    set_label_text(Label16, tracklist::selected_size_text(totals->size_total, number_format()));
    if (totals->playtime_total > 0)
        set_label_text(Label20, tracklist::complete_playtime_text(totals->playtime_total));
}

void TForm1::ListBox1Click() {
    const std::vector<std::size_t> selected = track_list_.selected_indices();
    if (selected.empty()) return;  // the panel keeps what it shows
    panel_entry_ = track_list_.entry(selected.front());
    const tracklist::EntryInformation information =
        tracklist::entry_information(*panel_entry_, error_reporter_, number_format());
    set_label_text(Label4, information.album);
    set_label_text(Label6, information.artist);
    set_label_text(Label8, information.comment);
    set_label_text(Label10, information.genre);
    set_label_text(Label12, information.title);
    set_label_text(Label14, information.year);
    set_label_text(Label19, information.playtime);
    set_label_text(Label17, information.file_size);
    set_label_text(FormatValue, information.format);
    if (SizefromselectMP3s1->isChecked()) show_selected_size();
}

void TForm1::clear_panel_of_removed_entry() {
    // The panel describes a file: it stays while an entry of that file is left.
    if (!panel_entry_) return;
    const std::vector<std::string>& entries = track_list_.entries();
    if (std::find(entries.begin(), entries.end(), *panel_entry_) != entries.end()) return;
    panel_entry_.reset();
    for (QLabel* value : {Label4, Label6, Label8, Label10, Label12, Label14, Label17, FormatValue})
        set_label_text(value, {});
    set_label_text(Label19, playtime_caption);
}

void TForm1::Button9Click() {
    // The menu item has switched the option already.
    if (SizefromselectMP3s1->isChecked())
        show_selected_size();
    else
        set_label_text(Label16, {});
}

void TForm1::connect_list_events() {
    // The panel follows the selection once the change is complete: a drag over
    // many rows reads one file, and no file is read inside the view's own work.
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (panel_refresh_pending_) return;
        panel_refresh_pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                panel_refresh_pending_ = false;
                guarded([this] { ListBox1Click(); });
            },
            Qt::QueuedConnection);
    });
    ListBox1->installEventFilter(this);
    ListBox1->setAcceptDrops(true);
    ListBox1->viewport()->setAcceptDrops(true);
    ListBox1->viewport()->installEventFilter(this);
}
