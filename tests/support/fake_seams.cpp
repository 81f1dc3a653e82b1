/*
 * Test doubles for the program's dialog, shell and settings seams. ScriptedDialogs records every
 * message and box in `shown`, and answers questions, folder pickers, file dialogs and windows from
 * front-popped queues a test fills beforehand. An unscripted request fails the test and returns a
 * refusal: No or nothing. RecordingShell records each open and program start and returns the
 * single `succeed` flag. MemorySettingsStore keeps values in a map keyed by (key path, name).
 */
#include "fake_seams.h"

#include <gtest/gtest.h>

namespace testing_support {

void ScriptedDialogs::show_message(std::string_view text) {
    // Plain messages are recorded as kind "message" with no caption, no icon and an Ok button.
    shown.push_back({"message", std::string(text), {}, seams::MessageIcon::None, seams::MessageButtons::Ok});
}

seams::MessageAnswer ScriptedDialogs::message_box(std::string_view text, std::string_view caption,
                                                  seams::MessageIcon icon, seams::MessageButtons buttons) {
    shown.push_back({"box", std::string(text), std::string(caption), icon, buttons});
    // An Ok-only box asks nothing, so it returns Ok without using a scripted answer.
    if (buttons == seams::MessageButtons::Ok) return seams::MessageAnswer::Ok;
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        // An unscripted question counts as a test failure and is answered No.
        return seams::MessageAnswer::No;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedDialogs::show_error(std::string_view text) {
    shown.push_back({"error", std::string(text), {}, seams::MessageIcon::Error, seams::MessageButtons::Ok});
}

std::optional<std::string> ScriptedDialogs::pick_folder(std::string_view prompt, std::string_view preselected_folder) {
    folder_prompts.emplace_back(prompt);
    // Prompt and preselected folder are recorded before answering, so a test can check them even
    // when the queue is empty.
    preselected.emplace_back(preselected_folder);
    if (folders.empty()) {
        ADD_FAILURE() << "unscripted folder picker: " << prompt;
        return std::nullopt;
    }
    // A queued std::nullopt is the user cancelling the picker.
    auto folder = folders.front();
    folders.pop_front();
    return folder;
}

std::optional<seams::FilePick> ScriptedDialogs::next_pick(const seams::FilePickRequest& request) {
    // Open and save dialogs share this one queue and record their requests in call order.
    file_requests.push_back(request);
    if (file_picks.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.title;
        return std::nullopt;
    }
    auto pick = file_picks.front();
    file_picks.pop_front();
    return pick;
}

std::optional<seams::FilePick> ScriptedDialogs::open_file(const seams::FilePickRequest& request) {
    return next_pick(request);
}

std::optional<seams::FilePick> ScriptedDialogs::save_file(const seams::FilePickRequest& request) {
    return next_pick(request);
}

// The passed function is ignored. The scripted answer stands in for what the user does in the
// window.
void ScriptedDialogs::show_window(std::string_view name, const std::function<void()>&) {
    windows_shown.emplace_back(name);
    if (window_answers.empty()) {
        ADD_FAILURE() << "unscripted window: " << name;
        return;
    }
    auto answer = std::move(window_answers.front());
    window_answers.pop_front();
    // The answer is taken off the queue before it runs, so a window it opens gets the next answer.
    answer();
}

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> result;
    for (const auto& s : shown) result.push_back(s.text);
    return result;
}

bool RecordingShell::open(std::string_view target, std::string_view working_folder) {
    opened.emplace_back(target);
    working_folders.emplace_back(working_folder);
    // Every call reports the same outcome, set through `succeed`.
    return succeed;
}

bool RecordingShell::start_program(std::string_view program, const std::vector<std::string>& arguments) {
    started.emplace_back(std::string(program), arguments);
    return succeed;
}

std::optional<std::string> MemorySettingsStore::value(std::string_view key_path, std::string_view name) const {
    auto it = values.find({std::string(key_path), std::string(name)});
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::set_value(std::string_view key_path, std::string_view name, std::string_view value) {
    values[{std::string(key_path), std::string(name)}] = std::string(value);
}

void MemorySettingsStore::remove(std::string_view key_path, std::string_view name) {
    values.erase({std::string(key_path), std::string(name)});
}

void MemorySettingsStore::remove_key(std::string_view key_path) {
    // Removes the key and every key beneath it, with subkeys split by a backslash or a slash.
    // Removing "A\\B" deletes "A\\B" and "A\\B\\C" but keeps "A\\BC".
    std::erase_if(values, [&](const auto& value) {
        const std::string& path = value.first.first;
        return path == key_path ||
               (path.size() > key_path.size() && path.starts_with(key_path) &&
                (path[key_path.size()] == '\\' || path[key_path.size()] == '/'));
    });
}

}  // namespace testing_support
