/*
 * Hands targets to the desktop's default handlers and starts programs detached, with the arguments
 * passed as a list.
 */
#include "app/qt_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {
QString qt_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

bool QtShell::open(std::string_view target, std::string_view working_folder) {
    // fromUserInput turns a bare path or address into a URL and resolves a relative path against
    // working_folder.
    return QDesktopServices::openUrl(QUrl::fromUserInput(qt_text(target), qt_text(working_folder)));
}

bool QtShell::start_program(std::string_view program, const std::vector<std::string>& arguments) {
    QStringList qt_arguments;
    for (const auto& argument : arguments) qt_arguments << qt_text(argument);
    // Does not wait for the program to finish; the result tells only whether it started.
    return QProcess::startDetached(qt_text(program), qt_arguments);
}
