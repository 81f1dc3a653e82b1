#pragma once
// A console tool run beside a window: started with one argument and no shell,
// both output channels read as the data arrives (so the tool never blocks on
// a full pipe, and the window stays painted), its standard output handed on
// line by line, its error output dropped. A tool that runs past its time
// limit is ended together with everything it started.

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tags/output_lines.h"

class QProcess;
class QTimer;

class ConsoleToolRun : public QObject {
public:
    using LinesReceiver = std::function<void(const std::vector<std::string>& lines)>;

    // A tool that cannot be started delivers nothing and counts as ended.
    ConsoleToolRun(const std::filesystem::path& program, const std::string& argument,
                   std::chrono::milliseconds time_limit, LinesReceiver receive, QObject* parent = nullptr);
    ~ConsoleToolRun() override;

    bool running() const { return running_; }

private:
    void read_output();
    void end_tool();
    void tool_ended();

    QProcess* process_;
    QTimer* time_limit_;
    LinesReceiver receive_;
    tags::OutputLines lines_;
    bool running_ = true;
};
