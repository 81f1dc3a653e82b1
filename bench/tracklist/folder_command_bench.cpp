// The window with a long list. "Audio files (Complete folder incl.
// subfolder)" on a folder of MP3 files with tags and covers, until count, size
// and playtime show, and "Add Audio file" of one more; then a scroll through
// the whole list, page by page, until every row's columns are read; then, on that list, the editing a user does: select all
// (Ctrl+A), sort once, select the second half (a shift-click) and delete it,
// select every 500th entry (control-clicks) and move them one place up and one
// place down; last, sort the same entries once more, shuffled as a playlist
// in no order would bring them; then plan a numbered copy and a copy by album
// of that list, each declined at the target device's question (a device that
// reads one file), so nothing is copied. For each: its time until the window is idle again, the longest
// stretch in which the window handled no events, and the process's resident
// memory after it.
//
//   folder_command_bench [FILES [ROUNDS [SECONDS]]]
//
// SECONDS is the audio length of each file (20 by default; with 1, a corpus
// of 100 000 files takes about 6.5 GB).
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "app/main_window.h"
#include "app/qt_event_pump.h"
#include "fake_seams.h"
#include "mp3_corpus.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The longest time between two turns of the window's event loop: a timer
// that fires whenever the loop runs notes the stretches between its turns.
class StretchMeter {
public:
    StretchMeter() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
        timer_.setInterval(1);
    }
    void start() {
        last_ = Clock::now();
        longest_ = 0;
        timer_.start();
    }
    double stop() {
        note();
        timer_.stop();
        return longest_;
    }

private:
    void note() {
        longest_ = std::max(longest_, seconds_since(last_));
        last_ = Clock::now();
    }

    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

// Resident memory of this process in MB: now and at its peak.
std::pair<double, double> resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double now = 0;
    double peak = 0;
    while (status >> key) {
        if (key == "VmRSS:") status >> now;
        if (key == "VmHWM:") status >> peak;
    }
    return {now / 1024, peak / 1024};
}

struct Figures {
    double seconds = 0;
    double longest_stretch = 0;
    double resident = 0;
};

// One thing the user does, after an untimed `prepare` when it has one.
struct Step {
    const char* name;
    std::function<void()> action;
    std::function<void()> prepare = {};
};

// Runs `action` as the user's event, then lets the window finish what it
// queued (the panel follows the selection once the change is complete).
Figures measure(StretchMeter& meter, const Step& step) {
    if (step.prepare) {
        step.prepare();
        QApplication::processEvents();
    }
    meter.start();
    const auto start = Clock::now();
    step.action();
    QApplication::processEvents();
    QApplication::processEvents();
    Figures figures;
    figures.seconds = seconds_since(start);
    figures.longest_stretch = meter.stop();
    figures.resident = resident_mb().first;
    return figures;
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
}

// Selects rows in the view as a user's clicks would: the rows from `first`
// on, or every `step`-th of them.
void select_rows(QTableView* view, int first, int step) {
    QItemSelection selection;
    const int rows = view->model()->rowCount();
    if (step == 1) {
        selection.select(view->model()->index(first, 0), view->model()->index(rows - 1, 0));
    } else {
        for (int row = first; row < rows; row += step) {
            const QModelIndex index = view->model()->index(row, 0);
            selection.select(index, index);
        }
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Page by page to the end of the list, as a user scrolls through it, each
// page waiting (up to a second) until its last row shows its format: then
// every entry's columns have been read and sit in the model's cache.
void scroll_through(QTableView* view) {
    QAbstractItemModel* model = view->model();
    const int format = model->columnCount() - 1;
    const int page = std::max(1, view->viewport()->height() / std::max(1, view->rowHeight(0)));
    for (int row = 0; row < model->rowCount(); row += page) {
        view->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
        const QModelIndex last = model->index(std::min(row + page, model->rowCount()) - 1, format);
        const auto start = Clock::now();
        do {
            QApplication::processEvents();
        } while (model->data(last).toString().isEmpty() && seconds_since(start) < 1);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int file_count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 20;
    const auto root =
        std::filesystem::temp_directory_path() / ("trackferry-bench-" + std::to_string(::getpid()));
    const auto music = root / "Music";
    const auto app_dir = root / "app";
    int status = 0;
    try {
        std::filesystem::create_directories(app_dir);
        const std::vector<std::string> files = bench::build_mp3_corpus(music, file_count, seconds);
        std::uintmax_t bytes = 0;
        for (const auto& file : files) bytes += std::filesystem::file_size(file);

        // A device that reads one file: every copy stops at its question.
        const auto target = root / "stick";
        std::filesystem::create_directories(target);
        std::ofstream(app_dir / "profiles.ini") << "[Bench device]\r\nTotalFiles=1\r\n";
        testing_support::ScriptedDialogs dialogs;
        testing_support::RecordingShell shell;
        testing_support::MemorySettingsStore settings;
        QtEventPump pump;
        TForm1 window(app::AppEnvironment{app_dir / "zumarotrackferry", {}, dialogs, shell, pump, settings});
        window.show();
        QApplication::processEvents();
        for (QAction* device : window.findChild<QMenu*>(QStringLiteral("Targetdevice1"))->actions())
            if (device->text() == QStringLiteral("Bench device")) device->trigger();
        auto* list = window.findChild<QTableView*>(QStringLiteral("ListBox1"));
        const auto trigger = [&](const char* action) {
            window.findChild<QAction*>(QString::fromUtf8(action))->trigger();
        };
        const auto text = [&](const char* name) {
            return window.findChild<QLabel*>(QString::fromUtf8(name))->text().toStdString();
        };

        // A playlist in no order: the same entries shuffled.
        std::vector<std::string> shuffled = files;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
        const std::vector<Step> steps = {
            {"add the folder",
             [&] {
                 dialogs.folders.push_back(music.string());
                 dialogs.window_answers.push_back([] {});  // "All files", as the filter window starts
                 trigger("AudiofilesCompletefolderinclsubfolder1");
             }},
            {"add one more file",
             [&] {
                 dialogs.file_picks.push_back(seams::FilePick{{files.front()}, 1});
                 trigger("AddAudiofile1");
             }},
            {"scroll through, columns", [&] { scroll_through(list); }},
            {"select all (Ctrl+A)", [&] { press(list, Qt::Key_A, Qt::ControlModifier); }},
            {"sort once", [&] { trigger("Onetimesort1"); }},
            {"select the second half", [&] { select_rows(list, list->model()->rowCount() / 2, 1); }},
            {"delete the selection",
             [&] {
                 dialogs.answers.push_back(seams::MessageAnswer::Yes);
                 press(list, Qt::Key_Delete);
             }},
            {"select every 500th entry", [&] { select_rows(list, 1, 500); }},
            {"move them one place up", [&] { trigger("Onepositionhigher1"); }},
            {"move them one place down", [&] { trigger("Onepositiondown1"); }},
            {"sort a shuffled list once", [&] { trigger("Onetimesort1"); },
             [&] {
                 window.track_list().clear();
                 window.track_list().append(shuffled);
             }},
            // Planned, checked against the device and the free space, then
            // declined at the device's question: nothing is copied.
            {"plan a numbered copy",
             [&] {
                 dialogs.folders.push_back(target.string());
                 dialogs.answers.push_back(seams::MessageAnswer::No);
                 trigger("onumberserially1");
             }},
            {"plan a copy by album",
             [&] {
                 dialogs.folders.push_back(target.string());
                 dialogs.answers.push_back(seams::MessageAnswer::No);
                 trigger("Copyvia1");
             }},
        };

        // One untimed round warms the page cache.
        StretchMeter meter;
        std::map<std::string, std::vector<Figures>> measured;
        for (int round = 0; round <= rounds; ++round) {
            window.track_list().clear();
            QApplication::processEvents();
            for (const Step& step : steps) {
                const Figures figures = measure(meter, step);
                if (round > 0) measured[step.name].push_back(figures);
                if (round == 0 && &step == &steps.front())
                    std::printf("window shows: %s | %s | %s\n", text("Label1").c_str(),
                                text("Label15").c_str(), text("Label20").c_str());
            }
        }

        std::printf("corpus: %zu MP3 files, %.1f MB, median of %d rounds\n", files.size(), bytes / 1048576.0,
                    rounds);
        std::printf("%-26s %10s %18s %14s\n", "step", "time", "longest stretch", "resident");
        for (const Step& step : steps) {
            const std::vector<Figures>& runs = measured[step.name];
            std::vector<double> times;
            std::vector<double> stretches;
            for (const Figures& run : runs) {
                times.push_back(run.seconds);
                stretches.push_back(run.longest_stretch);
            }
            std::printf("%-26s %8.3f s %15.0f ms %11.0f MB\n", step.name, median(times),
                        median(stretches) * 1000, runs.back().resident);
        }
        std::printf("peak resident: %.0f MB\n", resident_mb().second);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "folder_command_bench: %s\n", failure.what());
        status = 1;
    }
    std::filesystem::remove_all(root);
    return status;
}
