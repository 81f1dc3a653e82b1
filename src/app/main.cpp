// zumarotrackferry: creates the main window with the desktop's dialogs and runs it.
#include <QApplication>

#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_event_pump.h"
#include "app/qt_settings_store.h"
#include "app/qt_shell.h"
#include "platform/executable_path.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    QtDialogs dialogs;
    QtShell shell;
    QtEventPump event_pump;
    QtSettingsStore settings;
    app::AppEnvironment environment{platform::executable_path(), std::vector<std::string>(argv + 1, argv + argc),
                                    dialogs, shell, event_pump, settings};

    TForm1 Form1(environment);
    dialogs.set_window(&Form1);
    Form1.show();
    return application.exec();
}
