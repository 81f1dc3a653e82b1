#pragma once
// Writes a disc image on a worker thread, so the window stays painted and can
// take the click that cancels it. Progress and the end arrive as signals on
// the thread that owns the job.

#include <QObject>
#include <QString>

#include <atomic>
#include <filesystem>
#include <thread>

namespace disc {

class IsoImageJob : public QObject {
    Q_OBJECT
public:
    static constexpr int progress_steps = 1000;

    IsoImageJob(std::filesystem::path source_folder, std::filesystem::path image_file,
                QObject* parent = nullptr);
    // Cancels a write that still runs and waits for it, so nothing outlives the job.
    ~IsoImageJob() override;

    void start();
    // Stops the write at its next piece; the partial image is removed.
    void cancel() { cancelled_ = true; }

signals:
    void progressed(int step);  // 0 .. progress_steps
    void written();
    void cancelled();
    void failed(const QString& error);

private:
    void run();

    std::filesystem::path source_folder_;
    std::filesystem::path image_file_;
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

}  // namespace disc
