#pragma once
// The Dialogs seam on the console: whatever the window would show is kept, in
// order, for the command to print; nothing is ever asked (the command's
// options answer the questions beforehand).

#include <string>
#include <vector>

#include "seams/dialogs.h"

namespace cli {

class RecordingDialogs : public seams::Dialogs {
public:
    std::vector<std::string> messages;

    void show_message(std::string_view text) override { messages.emplace_back(text); }
    seams::MessageAnswer message_box(std::string_view text, std::string_view, seams::MessageIcon,
                                     seams::MessageButtons buttons) override {
        messages.emplace_back(text);
        return buttons == seams::MessageButtons::Ok ? seams::MessageAnswer::Ok : seams::MessageAnswer::No;
    }
    void show_error(std::string_view text) override { messages.emplace_back(text); }
    std::optional<std::string> pick_folder(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<seams::FilePick> open_file(const seams::FilePickRequest&) override { return std::nullopt; }
    std::optional<seams::FilePick> save_file(const seams::FilePickRequest&) override { return std::nullopt; }
    void show_window(std::string_view, const std::function<void()>&) override {}
};

}  // namespace cli
