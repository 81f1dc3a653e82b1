/*
 * Runs one console tool through QProcess under a single-shot timer. Output is read as it arrives,
 * split into lines by OutputLines, and each batch of complete lines goes to the receiver.
 * tool_ended runs on exit or on a failed start and flushes the rest once. The timer or the
 * destructor ends the tool's whole process group.
 */
#include "tags/qt_console_tool.h"

#include <QProcess>
#include <QTimer>

#include "platform/process_group.h"

ConsoleToolRun::ConsoleToolRun(const std::filesystem::path& program, const std::string& argument,
                               std::chrono::milliseconds time_limit, LinesReceiver receive, QObject* parent)
    : QObject(parent),
      process_(new QProcess(this)),
      time_limit_(new QTimer(this)),
      receive_(std::move(receive)) {
    process_->setProgram(QString::fromStdString(program.string()));
    process_->setArguments({QString::fromStdString(argument)});
    // The tool gets the null device as its input, so nothing waits on stdin.
    process_->setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so ending the tool also ends what it started.
    process_->setChildProcessModifier(platform::lead_own_process_group);
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { read_output(); });
    // Error output is read and discarded so its pipe never fills.
    connect(process_, &QProcess::readyReadStandardError, this, [this] { process_->readAllStandardError(); });
    connect(process_, &QProcess::finished, this, [this] { tool_ended(); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) tool_ended();
    });
    time_limit_->setSingleShot(true);
    connect(time_limit_, &QTimer::timeout, this, [this] { end_tool(); });
    time_limit_->start(time_limit);
    process_->start();
}

ConsoleToolRun::~ConsoleToolRun() {
    // Disconnecting first means ending the tool here cannot reach tool_ended or read_output and
    // call the receiver during destruction.
    disconnect(process_, nullptr, this, nullptr);
    if (running_) {
        end_tool();
        process_->waitForFinished();
    }
}

void ConsoleToolRun::read_output() {
    const QByteArray bytes = process_->readAllStandardOutput();
    const std::vector<std::string> lines = lines_.feed(std::string_view(bytes.constData(), bytes.size()));
    if (!lines.empty()) receive_(lines);
}

void ConsoleToolRun::end_tool() {
    // The group is ended first, then the tool itself, so processes it started do not outlive it.
    platform::end_process_group(process_->processId());
    process_->kill();
}

void ConsoleToolRun::tool_ended() {
    // Both exit and a failed start arrive here; running_ makes the flush happen only once.
    if (!running_) return;
    running_ = false;
    time_limit_->stop();
    // The remaining output is read before finish(), so the last unterminated line comes after all
    // complete ones.
    read_output();
    process_->readAllStandardError();
    if (auto last = lines_.finish()) receive_({*last});
}
