/*
 * Puts the seams::Dialogs calls on Qt's message boxes and file dialogs, each parented to the
 * window given to set_window. The texts arrive as UTF-8 string_views and are turned into QString
 * before any box is built. Message boxes map the seams icon and button set onto Qt's standard
 * buttons and map the clicked button back to a seams answer. Open and save both go through
 * pick_file, which differ only in accept mode and file mode. Each dialog runs modally with exec()
 * and returns when it closes. Because window_ is a QPointer, a destroyed window leaves later
 * dialogs without a parent instead of pointing at freed memory.
 */
#include "app/qt_dialogs.h"

#include "texts/version.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// The size is passed explicitly, so a string_view that is not null-terminated converts correctly.
QString qt_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// MessageIcon::None, and any value not listed, gives a box with no icon.
QMessageBox::Icon qt_icon(seams::MessageIcon icon) {
    switch (icon) {
        case seams::MessageIcon::Information: return QMessageBox::Information;
        case seams::MessageIcon::Warning: return QMessageBox::Warning;
        case seams::MessageIcon::Error: return QMessageBox::Critical;
        case seams::MessageIcon::Question: return QMessageBox::Question;
        case seams::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// "Winamp Playlist (*.m3u)" as Qt's file dialog names a filter.
QString qt_filter(const seams::FileFilter& filter) {
    QString patterns = qt_text(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return qt_text(filter.description) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

}  // namespace

QString QtDialogs::title() const { return QString::fromStdString(texts::application_title()); }

void QtDialogs::show_message(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, title(), qt_text(text), QMessageBox::Ok, window_);
    box.exec();
}

seams::MessageAnswer QtDialogs::message_box(std::string_view text, std::string_view caption,
                                            seams::MessageIcon icon, seams::MessageButtons buttons) {
    // Every button set other than Ok, CopyAnywayBreak included, is shown as Yes and No.
    const auto qt_buttons = buttons != seams::MessageButtons::Ok ? QMessageBox::Yes | QMessageBox::No
                                                                 : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(qt_icon(icon), qt_text(caption), qt_text(text), qt_buttons, window_);
    // Only the captions change; the buttons remain Yes and No, so the answer is still read from
    // them.
    if (buttons == seams::MessageButtons::CopyAnywayBreak) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Copy anyway"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Break"));
    }
    const int answer = box.exec();
    // An Ok box answers Ok however it was closed.
    if (buttons == seams::MessageButtons::Ok) return seams::MessageAnswer::Ok;
    // Anything other than Yes counts as No, including a box closed with Escape or the title bar.
    return answer == QMessageBox::Yes ? seams::MessageAnswer::Yes : seams::MessageAnswer::No;
}

void QtDialogs::show_error(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, title(), qt_text(text), QMessageBox::Ok, window_);
    box.exec();
}

std::optional<std::string> QtDialogs::pick_folder(std::string_view prompt, std::string_view preselected) {
    const QString folder = QFileDialog::getExistingDirectory(window_, qt_text(prompt), qt_text(preselected));
    // An empty result means the user cancelled.
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
}

std::optional<seams::FilePick> QtDialogs::pick_file(const seams::FilePickRequest& request, bool save) {
    QFileDialog dialog(window_, qt_text(request.title), qt_text(request.initial_folder));
    QStringList filters;
    for (const auto& filter : request.filters) filters << qt_filter(filter);
    dialog.setNameFilters(filters);
    // filter_index counts from 1; 0 or a value past the last filter leaves Qt's default choice.
    if (request.filter_index >= 1 && request.filter_index <= filters.size())
        dialog.selectNameFilter(filters[request.filter_index - 1]);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.default_name.empty()) dialog.selectFile(qt_text(request.default_name));
    // Cancelling, or accepting with nothing selected, returns nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    seams::FilePick pick;
    for (const QString& file : dialog.selectedFiles()) pick.paths.push_back(file.toStdString());
    // The returned index also counts from 1; a filter that is not found in the list gives 0.
    pick.filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return pick;
}

std::optional<seams::FilePick> QtDialogs::open_file(const seams::FilePickRequest& request) {
    return pick_file(request, false);
}

std::optional<seams::FilePick> QtDialogs::save_file(const seams::FilePickRequest& request) {
    return pick_file(request, true);
}

// The name is not used; run is called at once on the calling thread.
void QtDialogs::show_window(std::string_view, const std::function<void()>& run) { run(); }
