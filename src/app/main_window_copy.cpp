// The commands of the "Copy/Sa&ve" menu. Each asks for what it needs, takes a
// snapshot of the list, has the pass planned and carried out by the copy
// engine on a worker thread, and shows its progress and its end.
#include <QCoreApplication>
#include <QEventLoop>
#include <QEventLoopLocker>
#include <QLabel>
#include <QProgressBar>

#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/main_window.h"
#include "audio/cache_folders.h"
#include "copy/advanced_copy_dialog.h"
#include "copy/copy_end.h"
#include "copy/pass.h"
#include "copy/removal_plan.h"
#include "copy/space_needed.h"
#include "copy/target_folder.h"
#include "devices/profile_rules.h"
#include "platform/user_files.h"
#include "playlists/playlist_writer.h"
#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace {

QString from_bytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void set_label_text(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// "COPY 3:12" and the like, for Label18.
QString counter_text(std::string_view pattern, std::size_t n, std::size_t total) {
    return from_bytes(
        texts::format_text(pattern, {static_cast<std::int64_t>(n), static_cast<std::int64_t>(total)}));
}

}  // namespace

// The copy engine's progress on the window while the pass runs on its worker
// thread. Only the GUI thread touches the widgets, so every call is handed to
// it queued: the counter in Label18 and the bar.
class MainWindowCopyDisplay : public copy::CopyDisplay {
public:
    explicit MainWindowCopyDisplay(TForm1& window) : window_(window) {}

    void show_counter(std::size_t position, std::size_t total) override {
        show_in_label18("COPY %d:%d", position, total);
    }
    void show_progress(std::int64_t copied, std::int64_t total) override {
        const copy::BarPosition position = copy::bar_position(copied, total);
        on_window([position](TForm1& window) {
            window.ProgressBar1->setRange(0, position.maximum);
            window.ProgressBar1->setValue(position.value);
            window.ProgressBar1->show();
        });
    }
    void show_verify_counter(std::size_t n, std::size_t total) override {
        show_in_label18("VERIFY %d:%d", n, total);
    }
    void show_convert_counter(std::size_t n, std::size_t total) override {
        show_in_label18("CONVERT %d:%d", n, total);
    }
    void show_measure_counter(std::size_t n, std::size_t total) override {
        show_in_label18("MEASURE %d:%d", n, total);
    }
    // Called every few tens of milliseconds while the flush runs: shown once
    // unless something else was shown since.
    void show_flushing() override {
        if (flushing_shown_) return;
        on_window([](TForm1& window) {
            set_label_text(window.Label18, QStringLiteral("Writing to the target..."));
            window.ProgressBar1->setRange(0, 0);  // busy, without an end to show
            window.ProgressBar1->show();
        });
        flushing_shown_ = true;
    }

private:
    void show_in_label18(std::string_view pattern, std::size_t n, std::size_t total) {
        on_window([counter = counter_text(pattern, n, total)](TForm1& window) {
            set_label_text(window.Label18, counter);
        });
    }

    template <typename Show>
    void on_window(Show show) {
        flushing_shown_ = false;
        QMetaObject::invokeMethod(
            &window_, [&window = window_, show = std::move(show)] { show(window); }, Qt::QueuedConnection);
    }

    TForm1& window_;
    bool flushing_shown_ = false;
};

copy::ListSnapshot TForm1::list_snapshot() const {
    return {track_list_.entries(), track_list_.selected_indices()};
}

bool TForm1::choose_target() {
    copy::select_folder(environment_.dialogs, copy::select_folder_prompt, target_folder_);
    return !target_folder_.empty();
}

std::optional<copy::PlaylistChoice> TForm1::choose_playlist(const std::string& initial_folder) {
    seams::FilePickRequest request;
    request.title = "Playlist speichern als";
    request.filters = {{"Winamp Playlist *.m3u", "*.m3u"}, {"Microsoft Player *.wpl", "*.wpl"}};
    request.initial_folder = initial_folder;
    request.default_name = save_dialog_name_;
    request.filter_index = save_dialog_filter_;
    const auto pick = environment_.dialogs.save_file(request);
    if (!pick || pick->paths.empty()) return std::nullopt;
    const std::filesystem::path chosen = pick->paths.front();
    save_dialog_name_ = chosen.filename().string();
    save_dialog_folder_ = chosen.parent_path().string();
    save_dialog_filter_ = pick->filter_index;
    return copy::PlaylistChoice{chosen.string(), pick->filter_index == 2 ? playlists::WrittenFormat::Wpl
                                                                         : playlists::WrittenFormat::M3u};
}

const playlists::TCharToEntityTranslator* TForm1::unicode_form(const copy::PlaylistChoice& playlist) {
    if (playlist.format != playlists::WrittenFormat::Wpl) return nullptr;
    return playlists::ask_unicode_format(environment_.dialogs, environment_.app_dir(),
                                         CharToEntityTranslator1)
               ? &CharToEntityTranslator1
               : nullptr;
}

std::optional<std::vector<std::string>> TForm1::tag_values_for_pass(const std::vector<std::string>& entries,
                                                                    copy::TagField field) {
    auto values = copy::read_tag_values(entries, field, error_reporter_, [this] {
        environment_.event_pump.process_pending();
        return !break_flag_;
    });
    if (!values) {  // broken while the tags were read: nothing has been written
        copy::CopyReport broken;
        broken.broken = true;
        finish_copy_command(broken);
    }
    return values;
}

devices::TargetRules TForm1::target_rules(const std::string& target) const {
    const devices::DeviceProfile profile = target_device();
    // Unchecking safe names keeps the names of a profile that leaves them to the target.
    const bool keep = !SafenamesforUSBsticks1->isChecked() && profile.names == devices::NamesChoice::Auto;
    devices::TargetRules rules =
        devices::target_rules(profile, target, Ifaudiopresentoverwriting1->isChecked(),
                              keep ? std::optional(devices::NamesChoice::Keep) : std::nullopt);
    rules.replace_changed = Replacechangedfilesonthetarget1->isChecked();
    return rules;
}

std::optional<copy::PreparedPass> TForm1::prepare_beside_window(const copy::PassRequest& request) {
    MainWindowCopyDisplay display(*this);
    copy::Preparation preparation = copy::PassStopped{};
    run_beside_window([&](std::stop_token stop) {
        copy::PassContext context{display, stop, audio::cache_folders_in(platform::user_cache_dir())};
        preparation = copy::prepare_pass(request, context);
    });
    if (const auto* refused = std::get_if<copy::PassRefused>(&preparation)) {
        environment_.dialogs.show_error(refused->why);
        return std::nullopt;
    }
    if (std::holds_alternative<copy::PassStopped>(preparation)) {  // nothing has been written
        copy::CopyReport broken;
        broken.broken = true;
        finish_copy_command(broken);
        return std::nullopt;
    }
    return std::move(std::get<copy::PreparedPass>(preparation));
}

copy::CopyReport TForm1::run_prepared(copy::PreparedPass prepared, const copy::PassAnswers& answers) {
    // The pass runs on a worker, so that a slow stick and the final flush
    // never hold the window up; the handler waits here while the window
    // handles its events, and returns the report as a plain call would.
    const std::optional<copy::PlannedPlaylist> playlist = prepared.plan.playlist;  // not the whole plan: it can be large
    MainWindowCopyDisplay display(*this);
    copy::CopyReport report;
    run_beside_window([&](std::stop_token stop) {
        copy::PassContext context{display, stop, audio::cache_folders_in(platform::user_cache_dir())};
        report = *copy::run_pass(std::move(prepared), answers, context);
    });
    // Taken once it exists, so that a playlist written to a new name is offered too.
    if (const auto written = copy::recent_playlist(playlist, report)) HistoryList1.AddFile(*written);
    return report;
}

void TForm1::copy_and_finish(copy::PassRequest request) {
    request.rules = target_rules(request.target);
    request.mirror = Removefromthetargetwhatleftthelist1->isChecked();
    request.verify = Verifycopiesonthetarget1->isChecked();
    std::optional<copy::PreparedPass> prepared = prepare_beside_window(request);
    if (!prepared) return;
    copy::PassAnswers answers;
    // Asked first: the answer changes the room the copies find.
    answers.remove = copy::removals_agreed(environment_.dialogs, prepared->plan.removals);
    answers.despite_limits = devices::copy_despite_limits(prepared->limit_problems, environment_.dialogs);
    if (!answers.despite_limits) return;
    // Asked once, before anything is copied, instead of a full target told mid-pass.
    if (copy::short_of_space(*prepared, answers.remove)) {
        answers.what_fits = copy::copy_what_fits_agreed(environment_.dialogs, copy::space_after(*prepared, answers.remove),
                                                        number_format().decimal_separator);
        if (!answers.what_fits) return;
    }
    finish_copy_command(run_prepared(std::move(*prepared), answers));
}

void TForm1::run_beside_window(const std::function<void(std::stop_token)>& work) {
    std::exception_ptr failure;
    bool done = false;
    // Closing the last window ends the program only once the work has stopped.
    const QEventLoopLocker program_stays;
    std::jthread worker([&](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued after every call the work made to the window, so the window has handled them all when it
        // sees this.
        QMetaObject::invokeMethod(
            this, [&done] { done = true; }, Qt::QueuedConnection);
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Read between events, never inside a command that runs meanwhile: a
        // folder search borrows the flag for its own stop while it runs.
        if (break_flag_ && worker.request_stop()) ProgressBar1->setValue(0);
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

void TForm1::show_break_caption() {
    saved_caption_ = Label1->text();
    break_caption_ = from_bytes(texts::language_text(environment_.app_dir(), texts::misc::COPY_BREAK));
    set_label_text(Label1, *break_caption_);
}

void TForm1::settle_copy_controls() {
    ProgressBar1->hide();
    ProgressBar1->setRange(0, 100);
    Label18->clear();
    // A command that changed the list meanwhile has shown its own count.
    if (break_caption_ && Label1->text() == *break_caption_) set_label_text(Label1, saved_caption_);
    break_caption_.reset();
    copy_running_ = false;
}

void TForm1::finish_copy_command(const copy::CopyReport& report) {
    // A click that came after the last copy (while the data was flushed) broke nothing.
    break_flag_ = false;
    settle_copy_controls();
    // One box: how the pass ended, what it did, and every problem by name.
    copy::show_copy_end(report, environment_.dialogs, environment_.app_dir(),
                        number_format().decimal_separator);
}

void TForm1::run_copy_command(const std::function<void(const copy::ListSnapshot&)>& command) {
    if (song_count_ == 0 || copy_running_) return;
    copy_running_ = true;
    break_flag_ = false;
    struct Settle {
        TForm1& window;
        ~Settle() { window.settle_copy_controls(); }
    } settle{*this};
    command(list_snapshot());
}

void TForm1::Copyfilesfromplaylist1Click() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        show_break_caption();
        if (!choose_target()) return;
        copy_and_finish({.kind = copy::PassKind::CopyAll, .list = list, .target = target_folder_});
    });
}

void TForm1::Copy_file_playlist() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        show_break_caption();
        if (!choose_target()) return;
        const auto playlist = choose_playlist(target_folder_);
        if (!playlist) return;
        copy_and_finish({.kind = copy::PassKind::WithPlaylist,
                         .list = list,
                         .target = target_folder_,
                         .playlist = playlist,
                         .unicode = unicode_form(*playlist)});
    });
}

void TForm1::Copy_playlist_only() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        const auto playlist = choose_playlist(save_dialog_folder_);
        if (!playlist) return;
        show_break_caption();
        const copy::PassRequest request{
            .kind = copy::PassKind::PlaylistOnly, .list = list, .playlist = playlist, .unicode = unicode_form(*playlist)};
        std::optional<copy::PreparedPass> prepared = prepare_beside_window(request);
        if (!prepared) return;
        // No end message: nothing is copied.
        const copy::CopyReport report = run_prepared(std::move(*prepared), {});
        copy::show_left_out_of_playlist(report.left_out_of_playlist, environment_.dialogs);
    });
}

void TForm1::Copy_selected_files_only() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        if (!choose_target()) return;
        const auto playlist = choose_playlist(target_folder_);
        if (!playlist) return;
        copy_and_finish(
            {.kind = copy::PassKind::Selected, .list = list, .target = target_folder_, .playlist = playlist});
    });
}

void TForm1::copy_via_tag(copy::TagField field) {
    run_copy_command([this, field](const copy::ListSnapshot& list) {
        if (!choose_target()) return;
        show_break_caption();
        if (auto values = tag_values_for_pass(list.entries, field))
            copy_and_finish({.kind = copy::PassKind::ByTag,
                             .list = list,
                             .target = target_folder_,
                             .tag_values = std::move(*values)});
    });
}

void TForm1::Copyvia1Click() {
    copy_via_tag(copy::TagField::Album);
}
void TForm1::CopyviaArtist1Click() {
    copy_via_tag(copy::TagField::Artist);
}
void TForm1::CopyviaGenre1Click() {
    copy_via_tag(copy::TagField::Genre);
}

void TForm1::AdvancedCopy1Click() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        TAdvanced_copy dialog(environment_.dialogs, this);
        dialog.apply_texts(environment_.app_dir());
        dialog.aborted = false;
        if (advanced_copy_) dialog.show_choice(*advanced_copy_);
        environment_.dialogs.show_window("Advanced_copy", [&dialog] { dialog.exec(); });
        const copy::AdvancedChoice choice = dialog.choice();
        if (dialog.aborted || choice.target.empty()) return;
        advanced_copy_ = choice;
        if (!choice.playlist_name.empty() && !copy::is_playlist_name_in_target(choice.playlist_name)) {
            environment_.dialogs.message_box(copy::refused_playlist_name_text(choice.playlist_name),
                                             "Description", seams::MessageIcon::Error,
                                             seams::MessageButtons::Ok);
            return;
        }

        if (!copy::target_folder_ready(environment_.dialogs, choice.target)) return;

        target_folder_ = choice.target;
        show_break_caption();
        std::vector<std::string> albums;
        if (choice.layout == copy::AdvancedLayout::AlbumFolders) {
            auto read = tag_values_for_pass(list.entries, copy::TagField::Album);
            if (!read) return;
            albums = std::move(*read);
        }
        copy_and_finish({.kind = copy::PassKind::Advanced,
                         .list = list,
                         .target = choice.target,
                         .advanced = choice,
                         .tag_values = std::move(albums)});
    });
}

void TForm1::onumberserially1Click() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        if (!choose_target()) return;
        copy_and_finish({.kind = copy::PassKind::Numbered, .list = list, .target = target_folder_});
    });
}
