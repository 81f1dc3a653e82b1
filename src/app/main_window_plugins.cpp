// The "Plugins" menu: each launcher is shown while its plug-in is installed,
// checked at start and at every change of the main menu.
#include <QAction>
#include <QMenuBar>
#include <QSignalBlocker>

#include "app/main_window.h"
#include "app/qt_menu_change_watcher.h"
#include "plugins/plugin_launchers.h"

void TForm1::watch_main_menu() {
    main_menu_watcher_ = new MenuChangeWatcher(menuBar());
    // Queued: the menus also change while the window is taken down, and a
    // call posted then is dropped with the window instead of reaching it.
    connect(main_menu_watcher_, &MenuChangeWatcher::changed, this, [this] { guarded([this] { MainMenu1Change(); }); },
            Qt::QueuedConnection);
    MainMenu1Change();
}

void TForm1::MainMenu1Change() {
    // Showing or hiding an item is itself a change of the menu.
    const QSignalBlocker quiet(main_menu_watcher_);
    const std::pair<const char*, plugins::Plugin> launchers[] = {{"Discmill1", plugins::Plugin::Ripper},
                                                                 {"Tagsmith1", plugins::Plugin::TagTool},
                                                                 {"Discforge1", plugins::Plugin::Burner}};
    for (const auto& [name, plugin] : launchers)
        findChild<QAction*>(QString::fromUtf8(name))
            ->setVisible(plugins::plugin_installed(environment_.app_dir(), plugin));
}

void TForm1::Discmill1Click() {
    plugins::run_ripper(environment_.app_dir(), environment_.dialogs,
                        [this] { setWindowState(windowState() | Qt::WindowMinimized); });
    setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TForm1::Tagsmith1Click() {
    plugins::start_tag_tool(environment_.app_dir(), environment_.shell);
}

void TForm1::Discforge1Click() {
    plugins::start_burner(environment_.app_dir(), environment_.dialogs, environment_.shell);
}
