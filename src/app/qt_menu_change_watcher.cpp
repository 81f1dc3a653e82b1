/*
 * Installs itself as an event filter on the bar and on every menu under it. Each item event on any
 * of them is then reported as changed().
 */
#include "app/qt_menu_change_watcher.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>

MenuChangeWatcher::MenuChangeWatcher(QMenuBar* menu_bar) : QObject(menu_bar) { watch(menu_bar); }

// Recurses through submenus, so menus nested at any depth are watched.
void MenuChangeWatcher::watch(QWidget* menu) {
    menu->installEventFilter(this);
    for (QAction* action : menu->actions())
        if (action->menu()) watch(action->menu());
}

bool MenuChangeWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ActionAdded:
            // A submenu added later is watched from then on, so changes inside it are reported
            // too.
            if (QMenu* submenu = static_cast<QActionEvent*>(event)->action()->menu()) watch(submenu);
            emit changed();
            break;
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            emit changed();
            break;
        default:
            break;
    }
    // No event is filtered out; the watched menu still handles each one.
    return QObject::eventFilter(watched, event);
}
