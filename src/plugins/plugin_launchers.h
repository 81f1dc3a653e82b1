#pragma once
// Launchers for the sibling programs installed in "plugins" beside the
// program: the disc ripper library, the tag tool and the folder burner. Each
// is offered only while its file is there.

#include <filesystem>
#include <functional>

#include "seams/dialogs.h"
#include "seams/shell.h"

namespace plugins {

enum class Plugin { Ripper, TagTool, Burner };

// The plug-in's file: plugins/Discmill_lib.so, plugins/tagsmith, plugins/discforge.
std::filesystem::path plugin_file(const std::filesystem::path& app_dir, Plugin plugin);

// Whether that file exists (a folder of that name does not count).
bool plugin_installed(const std::filesystem::path& app_dir, Plugin plugin);

// Makes the plugins folder the current directory (it stays so afterwards, and
// nothing is said when that fails), loads the ripper library and calls its
// "playlist" export, which does all its work before it returns; `before_call`
// runs just before that call. A library that does not load or lacks the
// export gives its error box.
void run_ripper(const std::filesystem::path& app_dir, seams::Dialogs& dialogs,
                const std::function<void()>& before_call);

// Starts the tag tool without arguments; a failure to start is ignored.
void start_tag_tool(const std::filesystem::path& app_dir, seams::Shell& shell);

// Asks for the folder to burn and starts the burner with it as its one
// argument, or with none when the user cancelled; a failure to start is ignored.
void start_burner(const std::filesystem::path& app_dir, seams::Dialogs& dialogs, seams::Shell& shell);

}  // namespace plugins
