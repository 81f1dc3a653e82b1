#pragma once
// Scripted stand-ins for the seams: they record what the code under test
// showed or asked, and answer from a script the test sets up. An unscripted
// question fails the test instead of blocking it.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "seams/dialogs.h"
#include "seams/error_reporter.h"
#include "seams/event_pump.h"
#include "seams/settings_store.h"
#include "seams/shell.h"

namespace testing_support {

class ScriptedDialogs : public seams::Dialogs {
public:
    struct Shown {
        std::string kind;  // "message", "box", "error"
        std::string text;
        std::string caption;
        seams::MessageIcon icon = seams::MessageIcon::None;
        seams::MessageButtons buttons = seams::MessageButtons::Ok;
    };

    std::vector<Shown> shown;
    std::deque<seams::MessageAnswer> answers;                // for Yes/No boxes
    std::deque<std::optional<std::string>> folders;          // folder picker answers
    std::deque<std::optional<seams::FilePick>> file_picks;   // open and save answers
    std::vector<seams::FilePickRequest> file_requests;
    std::vector<std::string> folder_prompts;
    std::vector<std::string> preselected;                    // the folder each picker opened on
    // Each answers one window shown, in place of its modal loop (fills its
    // controls, clicks its buttons).
    std::deque<std::function<void()>> window_answers;
    std::vector<std::string> windows_shown;

    void show_message(std::string_view text) override;
    seams::MessageAnswer message_box(std::string_view text, std::string_view caption,
                                     seams::MessageIcon icon, seams::MessageButtons buttons) override;
    void show_error(std::string_view text) override;
    std::optional<std::string> pick_folder(std::string_view prompt, std::string_view preselected) override;
    std::optional<seams::FilePick> open_file(const seams::FilePickRequest& request) override;
    std::optional<seams::FilePick> save_file(const seams::FilePickRequest& request) override;
    void show_window(std::string_view name, const std::function<void()>& run) override;

    // Texts of everything shown, in order.
    std::vector<std::string> texts() const;

private:
    std::optional<seams::FilePick> next_pick(const seams::FilePickRequest& request);
};

class RecordingShell : public seams::Shell {
public:
    std::vector<std::string> opened;
    std::vector<std::string> working_folders;  // one per opened target
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    bool succeed = true;

    bool open(std::string_view target, std::string_view working_folder) override;
    bool start_program(std::string_view program, const std::vector<std::string>& arguments) override;
};

// The window's message loop while long work runs: counts its turns and runs
// what the test wants at each, such as a click in the middle of a copy.
class CountingEventPump : public seams::EventPump {
public:
    int calls = 0;
    std::function<void()> on_pending;
    void process_pending() override {
        ++calls;
        if (on_pending) on_pending();
    }
};

class MemorySettingsStore : public seams::SettingsStore {
public:
    std::map<std::pair<std::string, std::string>, std::string> values;

    std::optional<std::string> value(std::string_view key_path, std::string_view name) const override;
    void set_value(std::string_view key_path, std::string_view name, std::string_view value) override;
    void remove(std::string_view key_path, std::string_view name) override;
    void remove_key(std::string_view key_path) override;
};

class RecordingErrorReporter : public seams::ErrorReporter {
public:
    std::vector<std::string> reports;
    void report(std::string_view text) override { reports.emplace_back(text); }
};

}  // namespace testing_support
