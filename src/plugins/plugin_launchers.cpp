/*
 * Finds, checks and launches the plug-ins kept in the "plugins" folder under the program folder.
 * The ripper is loaded into the process with dlopen and its export is called directly. The tag
 * tool and the burner are started as separate programs through Shell, and Dialogs shows the
 * ripper's errors and asks the burner's folder.
 */
#include "plugins/plugin_launchers.h"

#include <dlfcn.h>

#include <memory>
#include <string>
#include <system_error>

namespace plugins {
namespace {

namespace fs = std::filesystem;

// Deleter for the unique_ptr, so the library is closed on every return path, including after its
// export returns.
struct LibraryClose {
    void operator()(void* library) const { dlclose(library); }
};

void show_error_box(seams::Dialogs& dialogs, std::string_view text) {
    dialogs.message_box(text, "Error", seams::MessageIcon::Error, seams::MessageButtons::Ok);
}

}  // namespace

fs::path plugin_file(const fs::path& app_dir, Plugin plugin) {
    const fs::path folder = app_dir / "plugins";
    switch (plugin) {
        case Plugin::Ripper:
            return folder / "Discmill_lib.so";
        case Plugin::TagTool:
            return folder / "tagsmith";
        case Plugin::Burner:
            return folder / "discforge";
    }
    // Reached only for a value outside the listed enumerators; it gives an empty path.
    return {};
}

bool plugin_installed(const fs::path& app_dir, Plugin plugin) {
    std::error_code ec;
    // The error_code overload gives false instead of throwing when the file cannot be checked.
    return fs::is_regular_file(plugin_file(app_dir, plugin), ec);
}

void run_ripper(const fs::path& app_dir, seams::Dialogs& dialogs, const std::function<void()>& before_call) {
    // Absolute before the current directory moves, so a relative program folder still finds the library.
    const fs::path library_file = fs::absolute(plugin_file(app_dir, Plugin::Ripper));
    std::error_code
        not_moved;  // the library is looked for all the same; its absence is what the user hears of
    fs::current_path(library_file.parent_path(), not_moved);
    // RTLD_NOW resolves all symbols at load, so a library with unresolved symbols fails here and
    // is reported as not found.
    const std::unique_ptr<void, LibraryClose> library(dlopen(library_file.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        show_error_box(dialogs, "Discmill_lib.so not found");
        return;
    }
    void* export_address = dlsym(library.get(), "playlist");
    if (!export_address) {
        show_error_box(dialogs, "Function not found");
        return;
    }
    // Runs only once both the library and its export were found.
    before_call();
    // The export is called as a function taking no arguments and returning nothing.
    reinterpret_cast<void (*)()>(export_address)();
}

void start_tag_tool(const fs::path& app_dir, seams::Shell& shell) {
    shell.start_program(plugin_file(app_dir, Plugin::TagTool).string(), {});
}

void start_burner(const fs::path& app_dir, seams::Dialogs& dialogs, seams::Shell& shell) {
    const std::optional<std::string> folder = dialogs.pick_folder("Choose the folder to burn", "");
    std::vector<std::string> arguments;
    // A cancelled or empty choice starts the burner with no argument.
    if (folder && !folder->empty()) arguments.push_back(*folder);
    shell.start_program(plugin_file(app_dir, Plugin::Burner).string(), arguments);
}

}  // namespace plugins
