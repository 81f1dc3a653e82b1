#pragma once
// Where the files the program keeps for its user (the options, the device
// profiles) live. The window and the console find them by the same rule, so
// a profile written for one is offered by the other.

#include <filesystem>

namespace platform {

// The user's own folder for those files: "Zumaro" in the desktop's folder for
// settings ($XDG_CONFIG_HOME, else ~/.config). Empty when neither is known.
std::filesystem::path user_files_dir();

// The user's folder for what the program can make again (converted copies):
// "zumarotrackferry" in $XDG_CACHE_HOME, else ~/.cache. Empty when neither is known.
std::filesystem::path user_cache_dir();

// `name` beside the program (the portable layout). When the program's folder
// is not writable (an installed program), `name` in `user_dir`, so every user
// keeps files of their own; an empty `user_dir` keeps the file beside the
// program.
std::filesystem::path user_file_path(const std::filesystem::path& executable,
                                     const std::filesystem::path& user_dir,
                                     const std::filesystem::path& name);

}  // namespace platform
