#pragma once
// What the main window gets from the program that starts it: where it lives,
// its arguments, and the seams to the user and the desktop. Tests build one
// on a temporary folder with scripted seams.

#include <filesystem>
#include <string>
#include <vector>

#include "seams/dialogs.h"
#include "seams/event_pump.h"
#include "seams/remote_player.h"
#include "seams/settings_store.h"
#include "seams/shell.h"

namespace playback {
class SoundDestination;
}

namespace app {

struct AppEnvironment {
    std::filesystem::path executable;  // the program's own file; its folder holds language.lng and the .cfg
    std::vector<std::string> arguments = {};
    seams::Dialogs& dialogs;
    seams::Shell& shell;
    seams::EventPump& event_pump;
    seams::SettingsStore& settings;
    // The user's own folder for the files the program writes (the options
    // file), used when the program's folder is not writable, as after
    // installing into a system folder. Empty: always the program's folder.
    std::filesystem::path user_files_dir = {};
    // The media player the program follows; none: no player can be reached.
    seams::RemotePlayer* remote_player = nullptr;
    // Where the internal player plays; none: the default sound device.
    playback::SoundDestination* sound_output = nullptr;

    std::filesystem::path app_dir() const { return executable.parent_path(); }
};

}  // namespace app
