#pragma once
// The options file: the program's path with ".cfg", three lines "TRUE" or
// "FALSE" for the first three options, then one "Key=TRUE" or "Key=FALSE"
// line for each later switch, "TargetDevice=NAME" when a device is chosen, and
// the choices Advanced copy was last confirmed with, and how the track list
// shows its columns.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What Advanced copy was last confirmed with, offered when it opens again:
// the key lines "AdvancedTarget", "AdvancedPlaylist", "AdvancedNumber" and
// "AdvancedLayout" (the item of the dialog's layout group: 0, 1 or 2).
struct AdvancedCopyOptions {
    std::string target;
    std::string playlist_name;  // empty: no playlist
    bool number_all_files = false;
    int layout = 1;

    bool operator==(const AdvancedCopyOptions&) const = default;
};

struct Options {
    bool size_from_selection = false;  // SizefromselectMP3s1
    bool internal_player = false;      // Checkbox1
    bool overwrite = false;            // Ifaudiopresentoverwriting1
    bool safe_names = true;            // SafenamesforUSBsticks1, the key line "SafeNames"
    bool verify = false;               // Verifycopiesonthetarget1, the key line "Verify"
    bool replace_changed = false;      // Replacechangedfilesonthetarget1, the key line "ReplaceChanged"
    // The name of the "Target device" chosen, the key line "TargetDevice";
    // empty for the first one, "Computer or phone", whose line is left out.
    std::string target_device = {};
    bool mirror = false;  // Removefromthetargetwhatleftthelist1, the key line "RemoveWhatLeft"
    // Nothing until Advanced copy was confirmed; its lines are left out then.
    std::optional<AdvancedCopyOptions> advanced_copy = {};
    // The track list's columns the user hid, by their names ("Title", "Album",
    // ...), the key line "HiddenColumns" with the names joined by ",", left
    // out when none is hidden.
    std::vector<std::string> hidden_columns = {};
    // The entry column without folders, the key line "FileNamesOnly", left out when off.
    bool file_names_only = false;

    bool operator==(const Options&) const = default;
};

// The program's own path with ".cfg" (the portable layout). When the program's
// folder is not writable (an installed program), the same name in `user_dir`,
// so every user keeps options of their own; an empty `user_dir` keeps the file
// beside the program.
std::filesystem::path options_file_path(const std::filesystem::path& executable,
                                        const std::filesystem::path& user_dir);

// Nothing when the file does not exist. A line turns its option on only when
// it is exactly "TRUE". The two player options are one radio group and line 3
// is applied after line 2, so "TRUE" on both leaves only the overwrite option
// on. A key line sets its option only when its value is exactly "TRUE" or
// "FALSE"; a missing key line leaves the option's default (files written
// before the option existed) and an unknown key is ignored (files written by a
// later version). The target device is the text after "TargetDevice=" as it
// is. Advanced copy's choices are there when "AdvancedLayout=" holds 0, 1 or
// 2; a missing line of them is empty or off. Throws std::system_error when
// the file exists but cannot be read.
std::optional<Options> read_options_file(const std::filesystem::path& file);

// Writes the three lines and the key lines, each ended by CR LF, creating the file's folder when
// it is missing (the user's folder on first use). Advanced copy's choices are
// left out when a text of them holds a line break: no line could hold it.
// Throws std::system_error when the file cannot be written.
void write_options_file(const std::filesystem::path& file, const Options& options);

}  // namespace app
