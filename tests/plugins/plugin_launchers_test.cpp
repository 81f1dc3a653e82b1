/*
 * Tests how the plug-in launchers find, load and start the ripper, tag tool and burner under the
 * app folder's plugins directory. Dialogs and program starts go through ScriptedDialogs and
 * RecordingShell, so each test can check every dialog shown and every program started. The ripper
 * tests copy in compiled fixture libraries and change the current directory, which
 * CurrentDirectoryKept restores when the test ends. The fixture with a playlist export leaves a
 * marker file in the current directory when called.
 */
#include "plugins/plugin_launchers.h"

#include <gtest/gtest.h>

#include "fake_seams.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using plugins::Plugin;
using testing_support::RecordingShell;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

// Puts the current directory back after a test that moves it.
class CurrentDirectoryKept {
public:
    // Restores the directory in the destructor, so a failed expectation still leaves later tests
    // in the right folder.
    ~CurrentDirectoryKept() { fs::current_path(original_); }

private:
    // Captured at construction, before the test changes the current directory.
    fs::path original_ = fs::current_path();
};

TEST(PluginLaunchers, EachPluginIsInstalledByItsOwnFile) {
    TempDir app_dir;
    const Plugin all[] = {Plugin::Ripper, Plugin::TagTool, Plugin::Burner};
    // In an empty app folder no plug-in is installed.
    for (const Plugin plugin : all) EXPECT_FALSE(plugins::plugin_installed(app_dir.path(), plugin));

    app_dir.write("plugins/tagsmith", "#!/bin/sh\n");
    // The burner's name exists but as a directory, and plugin_installed must not count it.
    fs::create_directories(app_dir / "plugins/discforge");  // a folder is no program
    EXPECT_FALSE(plugins::plugin_installed(app_dir.path(), Plugin::Ripper));
    EXPECT_TRUE(plugins::plugin_installed(app_dir.path(), Plugin::TagTool));
    EXPECT_FALSE(plugins::plugin_installed(app_dir.path(), Plugin::Burner));
    // plugin_file gives the expected path even when nothing is installed there.
    EXPECT_EQ(plugins::plugin_file(app_dir.path(), Plugin::Ripper), app_dir / "plugins/Discmill_lib.so");
}

TEST(PluginLaunchers, RipperRunsFromThePluginsFolder) {
    const CurrentDirectoryKept kept;
    TempDir app_dir;
    fs::create_directories(app_dir / "plugins");
    // RIPPER_WITH_PLAYLIST names the fixture library whose playlist export writes the ripper_ran
    // marker.
    fs::copy_file(RIPPER_WITH_PLAYLIST, app_dir / "plugins/Discmill_lib.so");
    ScriptedDialogs dialogs;
    int calls_announced = 0;

    plugins::run_ripper(app_dir.path(), dialogs, [&] { ++calls_announced; });
    // The announce callback runs once before the ripper is called, and no dialog appears on
    // success.
    EXPECT_EQ(calls_announced, 1);
    EXPECT_TRUE(dialogs.shown.empty());
    // The marker lands in plugins, which proves the current directory was plugins when the export
    // ran.
    EXPECT_EQ(testing_support::read_file(app_dir / "plugins/ripper_ran"), "ran");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), app_dir / "plugins"));  // it stays there
}

TEST(PluginLaunchers, RipperThatCannotRunGivesItsErrorBox) {
    const CurrentDirectoryKept kept;
    const struct {
        const char* library;   // copied in as the ripper
        const char* contents;  // or written as the ripper
        const char* message;
    } cases[] = {{nullptr, nullptr, "Discmill_lib.so not found"},
                 {RIPPER_WITHOUT_PLAYLIST, nullptr, "Function not found"},
                 {nullptr, "no library at all", "Discmill_lib.so not found"}};
    for (const auto& c : cases) {
        TempDir app_dir;
        fs::create_directories(app_dir / "plugins");
        if (c.library) fs::copy_file(c.library, app_dir / "plugins/Discmill_lib.so");
        if (c.contents) app_dir.write("plugins/Discmill_lib.so", c.contents);
        ScriptedDialogs dialogs;
        bool called = false;
        plugins::run_ripper(app_dir.path(), dialogs, [&] { called = true; });
        // On any failure the announce callback is skipped and exactly one Error box shows the
        // reason.
        EXPECT_FALSE(called) << c.message;
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].caption, "Error");
        EXPECT_EQ(dialogs.shown[0].icon, seams::MessageIcon::Error);
    }
}

TEST(PluginLaunchers, ToolsStartWithoutAShellAndTheBurnerGetsTheFolderAsItIs) {
    TempDir app_dir;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    // With every start failing, the launchers still show no dialog.
    shell.succeed = false;  // a failure to start is not reported
    // The first burner run gets a folder whose name holds spaces; the second prompt is cancelled.
    dialogs.folders = {"/media/My Music/to burn", std::nullopt};

    plugins::start_tag_tool(app_dir.path(), shell);
    plugins::start_burner(app_dir.path(), dialogs, shell);
    plugins::start_burner(app_dir.path(), dialogs, shell);

    const std::string tag_tool = (app_dir / "plugins/tagsmith").string();
    const std::string burner = (app_dir / "plugins/discforge").string();
    using Started = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // The tag tool starts with no arguments. The burner gets the chosen folder as one argument,
    // spaces and all, and a cancelled prompt still starts it without one.
    EXPECT_EQ(shell.started, (Started{{tag_tool, {}}, {burner, {"/media/My Music/to burn"}}, {burner, {}}}));
    EXPECT_EQ(dialogs.folder_prompts,
              (std::vector<std::string>{"Choose the folder to burn", "Choose the folder to burn"}));
    // Both folder prompts open with nothing preselected.
    EXPECT_EQ(dialogs.preselected, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
