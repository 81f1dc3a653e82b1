#pragma once
// Every modal interaction with the user. The program binds it to Qt dialogs;
// tests script the answers, so no test ever waits on a real modal window.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seams {

enum class MessageIcon { None, Information, Warning, Error, Question };
// CopyAnywayBreak: Yes and No, named "Copy anyway" and "Break".
enum class MessageButtons { Ok, YesNo, CopyAnywayBreak };
enum class MessageAnswer { Ok, Yes, No };

// One entry of a file dialog's filter list: "Winamp Playlist *.m3u" / "*.m3u".
struct FileFilter {
    std::string description;
    std::string patterns;  // ";"-separated masks
};

struct FilePickRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string initial_folder;
    std::string default_name;
    int filter_index = 1;  // 1-based: the filter selected when the dialog opens
    bool multiple = false;
};

struct FilePick {
    std::vector<std::string> paths;  // one unless the request allowed several
    int filter_index = 1;            // 1-based, as file dialogs count filters
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Plain message dialog: the application title as caption, one OK button, no icon.
    virtual void show_message(std::string_view text) = 0;

    virtual MessageAnswer message_box(std::string_view text, std::string_view caption,
                                      MessageIcon icon, MessageButtons buttons) = 0;

    // The dialog that reports an error no command handled; the program runs on.
    virtual void show_error(std::string_view text) = 0;

    // Folder picker; nothing when the user cancels.
    virtual std::optional<std::string> pick_folder(std::string_view prompt,
                                                   std::string_view preselected) = 0;

    virtual std::optional<FilePick> open_file(const FilePickRequest& request) = 0;
    virtual std::optional<FilePick> save_file(const FilePickRequest& request) = 0;

    // Shows one of the program's own modal windows (`name` is its objectName)
    // and returns when it has closed. `run` runs it modally: the program's
    // binding calls it, tests answer through the window's controls instead.
    virtual void show_window(std::string_view name, const std::function<void()>& run) = 0;
};

}  // namespace seams
