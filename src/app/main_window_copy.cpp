// The commands of the "Copy/Sa&ve" menu. Each asks for what it needs, takes a
// snapshot of the list, has the pass planned and carried out by the copy
// engine on a worker thread, and shows its progress and its end.
#include <QCoreApplication>
#include <QEventLoop>
#include <QEventLoopLocker>
#include <QLabel>
#include <QProgressBar>

#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/main_window.h"
#include "audio/cache_folders.h"
#include "copy/advanced_copy_dialog.h"
#include "copy/copy_end.h"
#include "copy/copy_executor.h"
#include "copy/gained_plan.h"
#include "copy/plan_limits.h"
#include "copy/relay.h"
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
// it queued: the counter in Label18 and the bar. The break is `stop`, which
// the waiting handler sets from the window's break flag.
class MainWindowCopyDisplay : public copy::CopyDisplay {
public:
    MainWindowCopyDisplay(TForm1& window, const std::atomic<bool>& stop) : window_(window), stop_(stop) {}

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
    bool break_requested() override {
        if (!stop_) return false;
        if (!std::exchange(break_shown_, true))
            on_window([](TForm1& window) { window.ProgressBar1->setValue(0); });
        return true;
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
    const std::atomic<bool>& stop_;
    bool flushing_shown_ = false;
    bool break_shown_ = false;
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

void TForm1::copy_and_finish(const std::string& target, const devices::TargetRules& rules,
                             const std::function<copy::CopyPlan(const devices::TargetRules&)>& make_plan) {
    std::optional<copy::CopyPlan> plan;
    std::vector<std::string> problems;
    copy::SpaceFigures space;
    std::optional<std::string> unfinished;
    const bool mirror = Removefromthetargetwhatleftthelist1->isChecked();
    std::atomic<bool> stop{false};
    run_beside_window(
        [&] {
            // A re-lay that a killed pass left is finished before the target is looked at.
            unfinished = copy::finish_interrupted_relay(target);
            if (unfinished) return;
            // Songs measured for loudness-matched copies: a click on the song count stops it.
            audio::MeasurementCache measurements(
                audio::cache_folders_in(platform::user_cache_dir()).measurements, audio::CacheUse::ReadWrite);
            plan = copy::plan_with_gains(make_plan, rules, measurements,
                                         [this, &stop](std::size_t measured, std::size_t total) {
                                             show_measure_counter(measured, total);
                                             return !stop;
                                         });
            if (!plan) return;
            if (mirror) plan->removals = copy::plan_removals(*plan, copy::read_target_record(target));
            problems = copy::limit_problems(*plan);
            space = copy::space_figures(*plan);
        },
        &stop);
    if (unfinished) {
        environment_.dialogs.show_error(*unfinished);
        return;
    }
    if (break_flag_ || !plan) {  // broken while it was planned: nothing has been written
        copy::CopyReport broken;
        broken.broken = true;
        finish_copy_command(broken);
        return;
    }
    plan->verify = Verifycopiesonthetarget1->isChecked();
    // Asked first: the answer changes the room the copies find.
    if (!copy::removals_agreed(environment_.dialogs, plan->removals.songs())) {
        plan->removals = {};
        space.freed = 0;
    }
    if (!devices::copy_despite_limits(problems, environment_.dialogs)) return;
    // Asked once, before anything is copied, instead of a full target told mid-pass.
    if (copy::needs_more_than_free(space)) {
        if (!copy::copy_what_fits_agreed(environment_.dialogs, space, number_format().decimal_separator))
            return;
        plan->copy_what_fits = true;
    }
    finish_copy_command(run_copy_plan(*plan));
}

void TForm1::show_measure_counter(std::size_t measured, std::size_t total) {
    // "MEASURE n:total" for the song being measured; called from the worker, shown by the window.
    const QString counter = counter_text("MEASURE %d:%d", std::min(measured + 1, total), total);
    QMetaObject::invokeMethod(
        this, [this, counter] { set_label_text(Label18, counter); }, Qt::QueuedConnection);
}

void TForm1::run_beside_window(const std::function<void()>& work, std::atomic<bool>* stop) {
    std::exception_ptr failure;
    bool done = false;
    // Closing the last window ends the program only once the work has stopped.
    const QEventLoopLocker program_stays;
    std::jthread worker([&] {
        try {
            work();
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
        if (stop && break_flag_) *stop = true;
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

copy::CopyReport TForm1::run_copy_plan(const copy::CopyPlan& plan) {
    // The pass runs on a worker, so that a slow stick and the final flush
    // never hold the window up; the handler waits here while the window
    // handles its events, and returns the report as a plain call would.
    std::atomic<bool> stop{break_flag_};
    MainWindowCopyDisplay display(*this, stop);
    copy::CopyReport report;
    run_beside_window([&] { report = copy::carry_out(plan, display); }, &stop);
    // Taken once it exists, so that a playlist written to a new name is offered too.
    if (const auto playlist = copy::recent_playlist(plan, report)) HistoryList1.AddFile(*playlist);
    return report;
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
    copy::show_copy_end(report, environment_.dialogs, environment_.app_dir());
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
        copy_and_finish(target_folder_, target_rules(target_folder_),
                        [&, target = target_folder_](const devices::TargetRules& rules) {
                            return copy::plan_copy_all(list, target, rules);
                        });
    });
}

void TForm1::Copy_file_playlist() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        show_break_caption();
        if (!choose_target()) return;
        const auto playlist = choose_playlist(target_folder_);
        if (!playlist) return;
        const auto* unicode = unicode_form(*playlist);
        copy_and_finish(target_folder_, target_rules(target_folder_),
                        [&, target = target_folder_](const devices::TargetRules& rules) {
                            return copy::plan_playlist_pass(list, target, *playlist, false, unicode, rules);
                        });
    });
}

void TForm1::Copy_playlist_only() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        const auto playlist = choose_playlist(save_dialog_folder_);
        if (!playlist) return;
        show_break_caption();
        const auto* unicode = unicode_form(*playlist);
        // No end message: nothing is copied.
        const copy::CopyReport report =
            run_copy_plan(copy::plan_playlist_pass(list, target_folder_, *playlist, true, unicode, {}));
        copy::show_left_out_of_playlist(report.left_out_of_playlist, environment_.dialogs);
    });
}

void TForm1::Copy_selected_files_only() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        if (!choose_target()) return;
        const auto playlist = choose_playlist(target_folder_);
        if (!playlist) return;
        copy_and_finish(target_folder_, target_rules(target_folder_),
                        [&, target = target_folder_](const devices::TargetRules& rules) {
                            return copy::plan_export_selected(list, target, *playlist, rules);
                        });
    });
}

void TForm1::copy_via_tag(copy::TagField field) {
    run_copy_command([this, field](const copy::ListSnapshot& list) {
        if (!choose_target()) return;
        show_break_caption();
        if (const auto values = tag_values_for_pass(list.entries, field))
            copy_and_finish(target_folder_, target_rules(target_folder_),
                            [&, target = target_folder_](const devices::TargetRules& rules) {
                                return copy::plan_tag_copy(list, target, *values, rules);
                            });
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
        environment_.dialogs.show_window("Advanced_copy", [&dialog] { dialog.exec(); });
        const copy::AdvancedChoice choice = dialog.choice();
        if (dialog.aborted || choice.target.empty()) return;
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
        copy_and_finish(choice.target, target_rules(choice.target), [&](const devices::TargetRules& rules) {
            return copy::plan_advanced_copy(list, choice, albums, rules);
        });
    });
}

void TForm1::onumberserially1Click() {
    run_copy_command([this](const copy::ListSnapshot& list) {
        if (!choose_target()) return;
        copy_and_finish(target_folder_, target_rules(target_folder_),
                        [&, target = target_folder_](const devices::TargetRules& rules) {
                            return copy::plan_numbered_copy(list, target, rules);
                        });
    });
}
