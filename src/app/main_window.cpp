/*
 * Builds the main window; on start it reads the language captions, device profiles, options file
 * and a playlist named on the command line, and on close it stops playback and saves the history
 * list and window geometry. The options round-trip between the menu check states and app::Options,
 * and Saveoption1Click writes them out. update_list_extent keeps the model's widest-entry width
 * current by measuring only what the list gained, and starts over when the list changes
 * mid-measure. widest_entry does the measuring with progress, and a closing window ends it.
 */
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QTableView>

#include <algorithm>
#include <optional>
#include <system_error>

#include "app/main_window_progress.h"
#include "playback/internal_playback.h"
#include "playback/wave_output.h"
#include "texts/character_sets.h"
#include "texts/language_catalogue.h"
#include "texts/version.h"
#include "tracklist/qt_track_list_model.h"

namespace {

// Decodes UTF-8 by explicit length, so the view need not end in a NUL.
QString from_bytes(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void set_label_text(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();  // labels size themselves to their text
}

// Advanced copy's choices as the options file keeps them, and back.
app::AdvancedCopyOptions kept_choice(const copy::AdvancedChoice& chosen) {
    return {chosen.target, chosen.playlist_name, chosen.number_all_files, static_cast<int>(chosen.layout)};
}
// The inverse of kept_choice: the stored int is cast back to the layout enum.
copy::AdvancedChoice offered_choice(const app::AdvancedCopyOptions& kept) {
    return {kept.target, kept.playlist_name, kept.number_all_files,
            static_cast<copy::AdvancedLayout>(kept.layout)};
}

}  // namespace

// FormCreate reads controls that build_window made, so it comes after it; being guarded, an error
// it throws is shown and the companion windows are still created.
TForm1::TForm1(app::AppEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)) {
    build_window();
    build_history();
    restore_window_geometry();
    guarded([this] { FormCreate(); });
    create_companion_windows();
}

TForm1::~TForm1() = default;

// Only std::exception and types derived from it are caught; anything else passes on to the caller.
void TForm1::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        environment_.dialogs.show_error(error.what());
    }
}

void TForm1::FormCreate() {
    QFont window_font = font();
    window_font.setFamily(QStringLiteral("Arial Unicode MS"));
    setFont(window_font);
    fit_text_rows();

    setWindowTitle(from_bytes(texts::application_title()));

    std::error_code ec;
    // The error_code form of exists makes an unreadable location count as no language file,
    // leaving the captions as built.
    if (std::filesystem::exists(texts::language_file(environment_.app_dir()), ec)) {
        apply_language_captions();
        fit_captions();
    }
    // Profiles load first, so the target-device menu is filled before the options file picks its
    // kept device by name.
    load_device_profiles();
    apply_options_file();
    load_command_line_playlist(environment_.arguments);
}

void TForm1::apply_language_captions() {
    // Each caption names a control by object name; an action is tried before a button, and a name
    // matching neither is skipped.
    for (const texts::MainCaption& caption : texts::main_captions()) {
        const QString text = from_bytes(texts::language_text(environment_.app_dir(), caption.text));
        const QString name = from_bytes(caption.control);
        if (auto* action = findChild<QAction*>(name)) {
            action->setText(text);
        } else if (auto* button = findChild<QAbstractButton*>(name)) {
            button->setText(text);
        }
    }
}

void TForm1::apply_options_file() {
    std::optional<app::Options> options;
    try {
        options = app::read_options_file(options_file());
    } catch (const std::system_error& error) {
        // A file that cannot be read (a pipe, no permission) leaves the options as they start.
        environment_.dialogs.show_error(error.what());
    }
    if (!options) return;
    SizefromselectMP3s1->setChecked(options->size_from_selection);
    Checkbox1->setChecked(options->internal_player);
    Ifaudiopresentoverwriting1->setChecked(options->overwrite);
    SafenamesforUSBsticks1->setChecked(options->safe_names);
    Verifycopiesonthetarget1->setChecked(options->verify);
    Replacechangedfilesonthetarget1->setChecked(options->replace_changed);
    Removefromthetargetwhatleftthelist1->setChecked(options->mirror);
    choose_target_device(options->target_device);
    // advanced_copy_ is replaced only when the file holds a choice.
    if (options->advanced_copy) advanced_copy_ = offered_choice(*options->advanced_copy);
    apply_list_columns(*options);
    if (SizefromselectMP3s1->isChecked()) Button9Click();  // shows the size of the (empty) selection
}

std::filesystem::path TForm1::options_file() const {
    return app::options_file_path(environment_.executable, environment_.user_files_dir);
}

app::Options TForm1::current_options() const {
    app::Options options{SizefromselectMP3s1->isChecked(),        Checkbox1->isChecked(),
                         Ifaudiopresentoverwriting1->isChecked(), SafenamesforUSBsticks1->isChecked(),
                         Verifycopiesonthetarget1->isChecked(),   Replacechangedfilesonthetarget1->isChecked()};
    options.mirror = Removefromthetargetwhatleftthelist1->isChecked();
    // The first device is what the program does without one: its name is not kept.
    if (const QAction* chosen = target_devices_->checkedAction(); chosen && chosen->data().toInt() != 0)
        options.target_device = target_device().name;
    // Advanced copy is kept only once a choice exists, whether confirmed in this run or read from
    // the options.
    if (advanced_copy_) options.advanced_copy = kept_choice(*advanced_copy_);
    keep_list_columns(options);
    return options;
}

void TForm1::load_device_profiles() {
    device_profiles_ = devices::available_profiles(
        devices::profiles_file_path(environment_.executable, environment_.user_files_dir));
    fill_target_device_menu();
    if (device_profiles_.messages.empty()) return;
    std::string text;
    // Messages join with CRLF into one dialog: "a" and "b" give "a\r\nb".
    for (const std::string& message : device_profiles_.messages) text += (text.empty() ? "" : "\r\n") + message;
    environment_.dialogs.show_message(text);
}

devices::DeviceProfile TForm1::target_device() const {
    const QAction* chosen = target_devices_->checkedAction();
    // No checked item means index 0; an index past the loaded profiles falls back to the first
    // built-in profile.
    const auto index = chosen ? static_cast<std::size_t>(chosen->data().toInt()) : 0;
    return index < device_profiles_.profiles.size() ? device_profiles_.profiles[index]
                                                    : devices::built_in_profiles().front();
}

// The advice shows only while the internal player is chosen, and the options are written either
// way.
void TForm1::Saveoption1Click() {
    if (Checkbox1->isChecked()) {
        environment_.dialogs.message_box("The internal MP3 Player is not recommended as standard player",
                                         "Description", seams::MessageIcon::Information,
                                         seams::MessageButtons::Ok);
    }
    app::write_options_file(options_file(), current_options());
}

void TForm1::CheckBox2Click() {
    const bool was_visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, CheckBox2->isChecked());
    if (was_visible) show();  // changing the flag re-creates the native window
    update_list_extent();
}

// The combo's text is turned into a character-set number, and that number into the encoding handed
// to the model.
void TForm1::cbb1Change() {
    const int number = texts::character_set_number(cbb1->currentText().toStdString());
    model_->set_encoding(texts::character_set_encoding(number));
}

// Label1 shows the song count; a click on it sets break_flag_, which stoppable passes take as the
// request to stop.
void TForm1::Label1Click() { break_flag_ = true; }

void TForm1::FormCloseQuery() {
    HistoryList1.SaveToRegistry();
    save_window_geometry();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A copy still running stops: nobody is left to see it end.
    if (copy_running_) break_flag_ = true;
    // Playback ends before saving; because the save is guarded, a save error is shown without
    // blocking the close.
    end_playback();
    guarded([this] { FormCloseQuery(); });
    event->accept();
    // closing_ tells long passes still running, such as widest_entry, to give up.
    closing_ = true;
}

// A window shown again after closing runs its passes normally.
void TForm1::showEvent(QShowEvent* event) {
    closing_ = false;
    QMainWindow::showEvent(event);
}

tracklist::NumberFormat TForm1::number_format() const {
    const QLocale locale;
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
}

void TForm1::update_song_count() {
    song_count_ = static_cast<std::int32_t>(track_list_.size());
    set_label_text(Label1, from_bytes(tracklist::song_count_text(environment_.app_dir(), song_count_)));
}

// Not stoppable: a click on the song count does not end this pass.
void TForm1::update_totals() { run_totals_pass(false); }

void TForm1::update_list_extent() {
    // Only what the list gained since the last measure is measured, every
    // entry after a removal; the window stays painted meanwhile.
    int widest = model_->extent();
    // revision is read before the unmeasured entries are taken, so any change made while they are
    // measured shows up as a newer revision.
    while (model_->has_unmeasured()) {
        const std::uint64_t revision = track_list_.content_revision();
        tracklist::TrackListModel::Unmeasured unmeasured = model_->take_unmeasured();
        // After a removal the old widest entry may be gone, so the width restarts at 0 and every
        // entry is measured.
        if (unmeasured.all) {
            widest = 0;
            unmeasured.appended = track_list_.entries();
        }
        const std::optional<int> measured = widest_entry(std::move(unmeasured.appended));
        // The extent keeps its old value rather than one from a partial measure.
        if (!measured) return;  // the window is closing
        // A command that changed the entries meanwhile may have gone off with
        // what this measure missed, or taken the widest away: all of them again.
        if (track_list_.content_revision() != revision) {
            model_->measure_all_again();
            continue;
        }
        // Appended entries can only widen the extent: an extent of 300 with new entries of at most
        // 250 stays at 300.
        widest = std::max(widest, *measured);
    }
    // Set only once nothing is left to measure; the entry column is then sized to it.
    model_->set_extent(widest);
    fit_entry_column();
}

std::optional<int> TForm1::widest_entry(std::vector<std::string> entries) {
    // Shaping a path takes about 10 microseconds: tens of thousands of them are long work.
    const QFontMetrics metrics(ListBox1->font());
    WorkProgress progress(*this, false);
    int widest = 0;
    // With no entries the loop never runs and 0 comes back, so the percentage never divides by
    // zero.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(model_->display_text(entries[i])));
        // Percent done counts finished entries, so three entries report 33, 66 and 100; a false
        // step means the window is closing.
        if (!progress.step(QStringLiteral("LIST %1:%2").arg(i + 1).arg(entries.size()),
                           static_cast<int>((i + 1) * 100 / entries.size())))
            return std::nullopt;
    }
    return widest;
}

int TForm1::list_extent() const { return model_->extent(); }
