// The "Plugins" menu follows the installed plug-ins at start and at every
// change of the main menu; its launchers run the plug-ins.
#include <QMenu>
#include <QMenuBar>

#include "main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Restores the starting folder in the destructor, since running the window's plug-in launchers may
// change the current folder.
class PluginsMenuTest : public testing_support::MainWindowFixture {
protected:
    ~PluginsMenuTest() override { fs::current_path(start_folder_); }

    // The launchers shown once the window has handled its pending events.
    std::vector<std::string> visible_plugins() {
        // Processes pending events first, because the menu is rebuilt from queued events after a
        // menu change. Only the visible actions count as shown launchers.
        QCoreApplication::processEvents();
        std::vector<std::string> names;
        for (QAction* item : child<QMenu>("Plugins1")->actions())
            if (item->isVisible()) names.push_back(item->objectName().toStdString());
        return names;
    }

    fs::path start_folder_ = fs::current_path();
};

TEST_F(PluginsMenuTest, ShowsWhatIsInstalledAtStartAndAfterEachMenuChange) {
    // Launcher names come from the file name: "tagsmith" becomes Tagsmith1, and "Discmill_lib.so"
    // later becomes Discmill1.
    app_dir_.write("plugins/tagsmith", "tool");
    open_window();
    EXPECT_EQ(visible_plugins(), (std::vector<std::string>{"Tagsmith1"}));
    EXPECT_TRUE(child<QMenu>("Plugins1")->menuAction()->isVisible());

    app_dir_.write("plugins/discforge", "burner");
    fs::remove(app_dir_ / "plugins/tagsmith");
    EXPECT_EQ(visible_plugins(), (std::vector<std::string>{"Tagsmith1"}));  // until the menu changes
    // Adding an entry to the History menu counts as a menu change, so the installed set is read
    // again.
    child<QMenu>("History")->addAction(QStringLiteral("/music/mix.m3u"));
    EXPECT_EQ(visible_plugins(), (std::vector<std::string>{"Discforge1"}));

    app_dir_.write("plugins/Discmill_lib.so", "library");
    // Renaming an existing action is also a change, and the new listing puts Discmill1 before
    // Discforge1.
    child<QAction>("Deletehistorylist1")->setText(QStringLiteral("Verlauf leeren"));
    EXPECT_EQ(visible_plugins(), (std::vector<std::string>{"Discmill1", "Discforge1"}));

    fs::remove_all(app_dir_ / "plugins");
    // Adding a whole new menu to the menu bar triggers the refresh as well. With no plugins
    // folder, no launcher is visible.
    window_->menuBar()->addMenu(QStringLiteral("Extra"))->addAction(QStringLiteral("item"));
    EXPECT_TRUE(visible_plugins().empty());
    EXPECT_TRUE(child<QMenu>("Plugins1")->menuAction()->isVisible());  // the menu stays, also when empty
}

TEST_F(PluginsMenuTest, LaunchersRunThePlugins) {
    fs::create_directories(app_dir_ / "plugins");
    // RIPPER_WITH_PLAYLIST is a library given by the build. Running it leaves "ran" in
    // plugins/ripper_ran.
    fs::copy_file(RIPPER_WITH_PLAYLIST, app_dir_ / "plugins/Discmill_lib.so");
    app_dir_.write("plugins/tagsmith", "tool");
    open_window().show();

    trigger("Discmill1");
    EXPECT_EQ(testing_support::read_file(app_dir_ / "plugins/ripper_ran"), "ran");
    EXPECT_FALSE(window_->windowState().testFlag(Qt::WindowMinimized));  // back after the ripper returned

    fs::remove(app_dir_ / "plugins/Discmill_lib.so");  // gone since the menu was updated
    trigger("Discmill1");
    // The launcher is still in the menu, because the menu has not changed, so the missing library
    // is reported by file name.
    EXPECT_EQ(dialogs_.texts(), (std::vector<std::string>{"Discmill_lib.so not found"}));
    EXPECT_FALSE(window_->windowState().testFlag(Qt::WindowMinimized));

    trigger("Tagsmith1");
    // Discforge takes the folder picked in the dialog as its only argument, while Tagsmith starts
    // with no arguments.
    dialogs_.folders = {"/media/My Music"};
    trigger("Discforge1");
    using Started = std::vector<std::pair<std::string, std::vector<std::string>>>;
    EXPECT_EQ(shell_.started, (Started{{(app_dir_ / "plugins/tagsmith").string(), {}},
                                       {(app_dir_ / "plugins/discforge").string(), {"/media/My Music"}}}));
}

}  // namespace
