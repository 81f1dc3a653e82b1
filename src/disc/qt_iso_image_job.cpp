/*
 * Runs write_iso_image on a thread of its own, started by start, which must be called only once
 * per job. The job reports progressed steps and then one of written, cancelled or failed. cancel
 * sets an atomic flag that the progress callback returns negated. The destructor cancels and joins
 * the thread.
 */
#include "disc/qt_iso_image_job.h"

#include "disc/iso_image.h"

namespace disc {

IsoImageJob::IsoImageJob(std::filesystem::path source_folder, std::filesystem::path image_file,
                         QObject* parent)
    : QObject(parent), source_folder_(std::move(source_folder)), image_file_(std::move(image_file)) {}

IsoImageJob::~IsoImageJob() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

void IsoImageJob::start() {
    worker_ = std::thread([this] { run(); });
}

void IsoImageJob::run() {
    // Signals emitted here reach the owner's thread queued.
    int last_step = -1;
    const auto progress = [&](std::uint64_t done, std::uint64_t total) {
        // An empty image counts as complete. Otherwise, for example, 1 MiB done of 4 MiB gives
        // step 250, and a signal goes out only when the step changes.
        const int step = total == 0 ? progress_steps : static_cast<int>(done * progress_steps / total);
        if (step != last_step) emit progressed(last_step = step);
        return !cancelled_;
    };
    try {
        if (write_iso_image(source_folder_, image_file_, progress) == IsoWriteResult::Written)
            emit written();
        else
            emit cancelled();
    } catch (const std::exception& error) {
        // Every IsoError, filesystem or other standard exception ends the job as failed with its
        // text.
        emit failed(QString::fromUtf8(error.what()));
    }
}

}  // namespace disc
