// trackferry update-check: asks the update service, as "Check Update" does,
// and prints the message the window would show.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "arguments.h"
#include "command.h"
#include "platform/volume_id.h"
#include "texts/language_catalogue.h"
#include "texts/version.h"
#include "update/qt_update_download.h"
#include "update/update_request.h"
#include "update/update_response.h"

namespace cli {
namespace {

int run_update_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--url", "--app-dir"}, {});
    // No positionals are accepted, and the first stray one is named in the error.
    if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional.front());
    const std::filesystem::path app_dir = app_dir_option(parsed);
    const auto url = parsed.options.find("--url");
    // --url replaces the default service address.
    const std::string service = url != parsed.options.end() ? url->second : update::service_address();
    // The volume serial text is sent with the request as u_id.
    const std::string u_id = platform::volume_serial_text();

    // QCoreApplication keeps references to argc and argv, so both are locals that outlive
    // application for the rest of this function.
    int argc = 1;
    char name[] = "trackferry";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QEventLoop loop;
    update::UpdateDownload download;
    QTimer watchdog;
    // The timer is single-shot, so a timeout can call fail at most once.
    watchdog.setSingleShot(true);
    int exit_code = exit_done;
    // The service failed, answered nothing useful or did not answer in time.
    const auto fail = [&](const std::string& message) {
        err << message << "\n";
        exit_code = exit_failed;
        loop.quit();
    };

    // The answer body is evaluated against this program's version_text, and the outcome decides
    // between success output and fail.
    QObject::connect(&download, &update::UpdateDownload::data, &loop, [&](const QByteArray& answer) {
        const update::UpdateOutcome outcome = update::evaluate_response(
            app_dir, std::string_view(answer.constData(), static_cast<std::size_t>(answer.size())), texts::version_text);
        if (outcome.failed) {
            fail(outcome.message);
            return;
        }
        out << outcome.message << "\n";
        // The download page line is printed only when the outcome names an address.
        if (!outcome.address_to_open.empty()) out << "Download page: " << outcome.address_to_open << "\n";
        loop.quit();
    });
    QObject::connect(&download, &update::UpdateDownload::complete, &loop, [&](int result, const QString& description) {
        // A zero result does nothing here, because on success the data handler has already quit
        // the loop.
        if (result != 0) fail(update::failure_message(app_dir, description.toStdString()));
    });
    QObject::connect(&watchdog, &QTimer::timeout, &loop,
                     [&] { fail(texts::language_text(app_dir, texts::misc::ONLINE_ERROR)); });

    // The request starts first and the watchdog is armed with the download's own time_out.
    download.start(QString::fromStdString(update::request_address(service, u_id, texts::version_text)));
    watchdog.start(download.time_out());
    // exec blocks until one of the handlers above calls quit, and each of them sets exit_code
    // before doing so.
    loop.exec();
    return exit_code;
}

const Command update_check_command{
    "update-check", "ask the update service whether a newer version exists",
    "Usage: trackferry update-check [--url URL] [--app-dir DIR]\n"
    "Asks the update service as \"Check Update\" does and prints the message the\n"
    "window would show (up to date, newer or older), followed by\n"
    "\"Download page: ADDRESS\" when the window would open that page. URL is the\n"
    "service's address (default: the build setting, or TRACKFERRY_UPDATE_URL);\n"
    "updatecheck.php is asked below it. DIR holds language.lng (default: this\n"
    "program's folder). When the request fails or the answer holds no version, the\n"
    "window's update error (\"Error while update. ... Result: ...\") goes to standard\n"
    "error; without an answer within 15 seconds, \"Sorry Server not found. Are you\n"
    "Online??\" does. Exit code 0 when the service answered, 3 when it failed or\n"
    "DIR is no folder, 2 for bad arguments.\n",
    run_update_check};
const RegisterCommand registered{update_check_command};

}  // namespace
}  // namespace cli
