// zumarotrackferry: creates the main window with the desktop's dialogs and runs it.
#include <QApplication>
#include <QIcon>

#include <cstdlib>

#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_event_pump.h"
#include "app/qt_settings_store.h"
#include "app/qt_shell.h"
#include "platform/executable_path.h"
#include "platform/user_files.h"
#include "playback/mpris/session_remote_player.h"
#include "playback/sound_destination.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Ties the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zumaro.Trackferry"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.zumaro.Trackferry")));

    QtDialogs dialogs;
    QtShell shell;
    QtEventPump event_pump;
    QtSettingsStore settings;
    // Where the options and the device profiles go when the program's folder
    // is not writable: beside the settings the program keeps through QSettings.
    // The console finds the profiles there by the same rule.
    const auto user_files_dir = platform::user_files_dir();
    const auto remote_player = playback::connect_remote_player();
    const auto sound_output = playback::sound_destination(std::getenv(playback::wav_output_variable));
    app::AppEnvironment environment{platform::executable_path(),
                                    std::vector<std::string>(argv + 1, argv + argc),
                                    dialogs,
                                    shell,
                                    event_pump,
                                    settings,
                                    user_files_dir,
                                    remote_player.get(),
                                    sound_output.get()};

    TForm1 Form1(environment);
    dialogs.set_window(&Form1);
    Form1.show();
    return application.exec();
}
