// "Audio files (Complete folder incl. subfolder)" on a folder of MP3 files
// with tags and covers, in the shown window, until count, size and playtime
// show; against TagLib's read of tags and playtime of the same files in the
// same run. Also: the longest time the window went without handling its
// events while the command ran.
//
//   folder_command_bench [FILES [ROUNDS]]
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/main_window.h"
#include "app/qt_event_pump.h"
#include "fake_seams.h"
#include "mp3_corpus.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The window's own pump, noting the longest stretch between two pumps.
class TimedPump : public seams::EventPump {
public:
    void start() {
        last_ = Clock::now();
        longest_ = 0;
    }
    void process_pending() override {
        note_gap();
        pump_.process_pending();
        last_ = Clock::now();
    }
    // The stretch since the last pump counts too: the command's tail.
    double longest_gap() {
        note_gap();
        return longest_;
    }

private:
    void note_gap() { longest_ = std::max(longest_, seconds_since(last_)); }

    QtEventPump pump_;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

struct CommandRun {
    double seconds = 0;
    double longest_gap = 0;
};

CommandRun add_folder(TForm1& window, testing_support::ScriptedDialogs& dialogs, TimedPump& pump,
                      const std::filesystem::path& folder) {
    window.track_list().clear();
    dialogs.folders.push_back(folder.string());
    dialogs.window_answers.push_back([] {});  // "All files", as the filter window starts
    pump.start();
    const auto start = Clock::now();
    window.findChild<QAction*>(QStringLiteral("AudiofilesCompletefolderinclsubfolder1"))->trigger();
    return {seconds_since(start), pump.longest_gap()};
}

long long taglib_playtime(const std::vector<std::string>& files) {
    long long total = 0;
    for (const std::string& file : files) {
        const TagLib::FileRef ref(file.c_str());
        if (ref.isNull()) continue;
        if (const TagLib::Tag* tag = ref.tag()) total += tag->title().size() > 1000;  // read, not kept
        if (const TagLib::AudioProperties* audio = ref.audioProperties()) total += audio->lengthInSeconds();
    }
    return total;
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
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto root = std::filesystem::temp_directory_path() / ("trackferry-bench-" + std::to_string(::getpid()));
    const auto music = root / "Music";
    const auto app_dir = root / "app";
    int status = 0;
    try {
        std::filesystem::create_directories(app_dir);
        const std::vector<std::string> files = bench::build_mp3_corpus(music, file_count);
        std::uintmax_t bytes = 0;
        for (const auto& file : files) bytes += std::filesystem::file_size(file);

        testing_support::ScriptedDialogs dialogs;
        testing_support::RecordingShell shell;
        testing_support::MemorySettingsStore settings;
        TimedPump pump;
        TForm1 window(app::AppEnvironment{app_dir / "zumarotrackferry", {}, dialogs, shell, pump, settings});
        window.show();
        QApplication::processEvents();

        // One untimed run each warms the page cache.
        add_folder(window, dialogs, pump, music);
        const long long their_playtime = taglib_playtime(files);
        std::vector<double> ours;
        std::vector<double> theirs;
        double longest_gap = 0;
        for (int round = 0; round < rounds; ++round) {
            const CommandRun run = add_folder(window, dialogs, pump, music);
            ours.push_back(run.seconds);
            longest_gap = std::max(longest_gap, run.longest_gap);
            const auto start = Clock::now();
            taglib_playtime(files);
            theirs.push_back(seconds_since(start));
        }
        const auto text = [&](const char* name) {
            return window.findChild<QLabel*>(QString::fromUtf8(name))->text().toStdString();
        };
        std::printf("corpus: %zu MP3 files, %.1f MB, median of %d rounds\n", files.size(), bytes / 1048576.0, rounds);
        std::printf("window shows: %s | %s | %s\n", text("Label1").c_str(), text("Label15").c_str(),
                    text("Label20").c_str());
        std::printf("TagLib playtime total: %lld s\n", their_playtime);
        std::printf("folder command:           %8.3f s (%6.0f files/s)\n", median(ours), files.size() / median(ours));
        std::printf("TagLib FileRef (default): %8.3f s (%6.0f files/s)\n", median(theirs),
                    files.size() / median(theirs));
        std::printf("ratio (TagLib / ours):    %8.2f\n", median(theirs) / median(ours));
        std::printf("longest stretch without handling events: %.0f ms\n", longest_gap * 1000);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "folder_command_bench: %s\n", failure.what());
        status = 1;
    }
    std::filesystem::remove_all(root);
    return status;
}
