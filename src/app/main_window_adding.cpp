// Adding files to the track list: picked in the file dialog, a whole folder
// tree through the file-type filter, or dropped from the desktop.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <exception>

#include "app/main_window_progress.h"
#include "copy/target_folder.h"
#include "tracklist/audio_file_dialog.h"
#include "tracklist/file_filter_window.h"

// While the folder command searches and reads, the song count offers to stop
// it. The break flag is the command's own meanwhile: a click stops this
// command, not a copy it runs inside of.
class TForm1::StopOffer {
public:
    explicit StopOffer(TForm1& form)
        : form_(form), outer_break_flag_(form.break_flag_), count_text_(form.Label1->text()) {
        form_.break_flag_ = false;
        form_.Label1->setText(stop_caption());
        form_.Label1->adjustSize();
    }
    ~StopOffer() {
        form_.break_flag_ = outer_break_flag_;
        // Unless a command has shown a new count meanwhile, the count comes back.
        if (form_.Label1->text() == stop_caption()) {
            form_.Label1->setText(count_text_);
            form_.Label1->adjustSize();
        }
    }
    StopOffer(const StopOffer&) = delete;
    StopOffer& operator=(const StopOffer&) = delete;

    static QString stop_caption() { return QStringLiteral("Stop adding"); }

private:
    TForm1& form_;
    bool outer_break_flag_;
    QString count_text_;
};

void TForm1::add_audio_files() {
    const auto pick = environment_.dialogs.open_file(tracklist::audio_file_request());
    if (!pick) return;
    track_list_.append(pick->paths);
    update_totals();
    update_song_count();
    update_list_extent();
}

tracklist::ScanFilter TForm1::ask_file_types() {
    environment_.dialogs.show_window("Form6", [this] { Form6->exec(); });
    return Form6->filter();
}

void TForm1::AudiofilesCompletefolderinclsubfolder1Click() {
    // The same dialog and folder as the copy commands: the folder added here is
    // offered next as copy target, and cancelling goes on with the folder remembered.
    copy::select_folder(environment_.dialogs, copy::select_folder_prompt, target_folder_);
    if (target_folder_.empty()) return;
    const tracklist::ScanFilter filter = ask_file_types();
    const StopOffer stop(*this);
    if (!add_folder_files(filter)) return;
    update_song_count();
    update_list_extent();
}

bool TForm1::add_folder_files(const tracklist::ScanFilter& filter) {
    tracklist::ScanResult found;
    {
        WorkProgress progress(*this, true);
        found = tracklist::scan_folder(target_folder_, filter, true, [&](std::size_t count) {
            return progress.step(QStringLiteral("SCAN %1").arg(count), -1);
        });
    }
    if (found.stopped) return false;
    const std::size_t first = track_list_.size();
    track_list_.append(std::move(found.paths));
    const std::uint64_t appended = track_list_.content_revision();
    if (run_totals_pass(true) != PassEnd::Stopped) return true;
    // Stopped while reading: the list is as it was, unless another command has changed it meanwhile.
    if (track_list_.content_revision() == appended) {
        track_list_.truncate(first);
        clear_panel_of_removed_entry();
    }
    return false;
}

void TForm1::DropFileTarget1Drop(const std::vector<std::string>& paths) {
    // Whatever was added before a file failed is counted all the same, so the
    // figures always describe the list.
    std::exception_ptr failure;
    try {
        add_dropped_files(paths);
    } catch (...) {
        failure = std::current_exception();
    }
    update_totals();
    update_song_count();
    update_list_extent();
    if (failure) std::rethrow_exception(failure);
}

void TForm1::add_dropped_files(const std::vector<std::string>& paths) {
    // Each dropped file is opened to see whether it is a playlist: thousands of
    // them are long work.
    WorkProgress progress(*this, false);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!progress.step(QStringLiteral("DROP %1:%2").arg(i).arg(paths.size()),
                           static_cast<int>(i * 100 / paths.size())))
            return;  // the window is closing
        const std::string& path = paths[i];
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (std::filesystem::is_directory(status)) {
            environment_.dialogs.message_box("Files or Playlist only.", "Description",
                                             seams::MessageIcon::Error, seams::MessageButtons::Ok);
            return;
        }
        // A pipe or a device is never read as a playlist: reading it could wait for ever.
        const bool special = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
        if (!special && load_dropped_playlist(path)) continue;
        track_list_.append(path);
    }
}

bool TForm1::handle_drop_event(QEvent* event) {
    const auto local_files = [](const QMimeData* mime) {
        std::vector<std::string> paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        return paths;
    };
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool files = !local_files(drag->mimeData()).empty();
            const Qt::DropActions wanted = drag->possibleActions() & (Qt::CopyAction | Qt::LinkAction);
            if (files && wanted) {
                drag->setDropAction(wanted.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::LinkAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> paths = local_files(drop->mimeData());
            if (paths.empty()) return true;
            drop->setDropAction(drop->possibleActions().testFlag(Qt::CopyAction) ? Qt::CopyAction
                                                                                 : Qt::LinkAction);
            drop->accept();
            // Handled once the drop is over, so the desktop's drag does not wait on the files being read.
            QMetaObject::invokeMethod(
                this, [this, paths] { guarded([this, &paths] { DropFileTarget1Drop(paths); }); },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}
