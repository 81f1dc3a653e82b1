#pragma once
// Announces every change of a menu bar's items: an item added, removed or
// altered in the bar or in any of its menus, menus added later included.

#include <QObject>

class QMenuBar;
class QWidget;

class MenuChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit MenuChangeWatcher(QMenuBar* menu_bar);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* menu);
};
