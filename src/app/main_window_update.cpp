// "Check Update": asks the update service for the latest version. The
// download runs on its own; its events and the watchdog Timer2 arrive here.
#include <QLabel>
#include <QTimer>

#include "app/main_window.h"
#include "platform/volume_id.h"
#include "texts/language_catalogue.h"
#include "texts/version.h"
#include "update/qt_update_download.h"
#include "update/update_request.h"
#include "update/update_response.h"

namespace {

QString from_bytes(const std::string& text) { return QString::fromStdString(text); }

// adjustSize lets the label grow or shrink to fit the new text.
void set_status(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

}  // namespace

void TForm1::build_update_check() {
    IEDownload1 = new update::UpdateDownload(this);
    IEDownload1->setObjectName(QStringLiteral("IEDownload1"));
    // Queued, as the download's events arrive through the message loop: what
    // the download reports while the window is taken down never reaches it.
    connect(
        IEDownload1, &update::UpdateDownload::progress, this,
        [this](int code, qint64 progress, qint64 max) { guarded([&] { IEDownload1Progress(code, progress, max); }); },
        Qt::QueuedConnection);
    connect(
        IEDownload1, &update::UpdateDownload::data, this,
        [this](const QByteArray& answer) { guarded([&] { IEDownload1Data(answer); }); }, Qt::QueuedConnection);
    connect(
        IEDownload1, &update::UpdateDownload::complete, this,
        [this](int result, const QString& description) { guarded([&] { IEDownload1Complete(result, description); }); },
        Qt::QueuedConnection);

    // Timer2 is a watchdog: when neither data nor a failure arrives in time, Timer2Timer reports
    // the online error.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Only a starting value; CheckUpdate1Click sets the download's own time_out before each start.
    Timer2->setInterval(update::default_time_out_ms);
    connect(Timer2, &QTimer::timeout, this, [this] { guarded([this] { Timer2Timer(); }); });
}

void TForm1::CheckUpdate1Click() {
    const std::string u_id = platform::volume_serial_text();
    // The volume serial text and the program version go into the request address.
    IEDownload1->start(from_bytes(update::request_address(update::service_address(), u_id, texts::version_text)));
    // Set before start, so a changed time-out applies to this request.
    Timer2->setInterval(IEDownload1->time_out());
    Timer2->start();
}

void TForm1::IEDownload1Progress(int status_code, qint64 progress, qint64 progress_max) {
    // The code and the byte counts become a line in Label2, the same label that Timer1 uses for
    // the external player's status.
    set_status(Label2, from_bytes(update::status_text(status_code, static_cast<std::uint64_t>(progress),
                                                      static_cast<std::uint64_t>(progress_max))));
}

void TForm1::IEDownload1Data(const QByteArray& answer) {
    // Stopped first: the answer has arrived, and the message box below could otherwise stay open
    // past the time-out.
    Timer2->stop();
    const update::UpdateOutcome outcome = update::evaluate_response(
        environment_.app_dir(), std::string_view(answer.constData(), static_cast<std::size_t>(answer.size())),
        texts::version_text);
    environment_.dialogs.show_message(outcome.message);
    // An empty address means the evaluation has nothing to open.
    if (!outcome.address_to_open.empty()) environment_.shell.open(outcome.address_to_open);
    set_status(Label2, QString());
}

void TForm1::IEDownload1Complete(int result, const QString& description) {
    // A zero result is ignored here; the watchdog keeps running until data arrives or it fires.
    if (result == 0) return;
    Timer2->stop();
    set_status(Label2, QString());
    // The download's description is passed to failure_message together with the program folder.
    environment_.dialogs.show_message(update::failure_message(environment_.app_dir(), description.toStdString()));
}

void TForm1::Timer2Timer() {
    Timer2->stop();  // before the message, which may stay open longer than the interval
    // The same text goes to the status line and to the message.
    const std::string text = texts::language_text(environment_.app_dir(), texts::misc::ONLINE_ERROR);
    set_status(Label2, from_bytes(text));
    environment_.dialogs.show_message(text);
}
