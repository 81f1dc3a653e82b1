#pragma once
// The dialogs of the running program, parented to its main window.

#include <QPointer>
#include <QWidget>

#include "seams/dialogs.h"

class QtDialogs : public seams::Dialogs {
public:
    // The window the dialogs belong to. Plain messages carry the application title.
    void set_window(QWidget* window) { window_ = window; }

    void show_message(std::string_view text) override;
    seams::MessageAnswer message_box(std::string_view text, std::string_view caption, seams::MessageIcon icon,
                                     seams::MessageButtons buttons) override;
    void show_error(std::string_view text) override;
    std::optional<std::string> pick_folder(std::string_view prompt, std::string_view preselected) override;
    std::optional<seams::FilePick> open_file(const seams::FilePickRequest& request) override;
    std::optional<seams::FilePick> save_file(const seams::FilePickRequest& request) override;
    void show_window(std::string_view name, const std::function<void()>& run) override;

private:
    std::optional<seams::FilePick> pick_file(const seams::FilePickRequest& request, bool save);
    QString title() const;

    QPointer<QWidget> window_;
};
