#pragma once
// The update check's download: a GET with the headers the update service
// expects, reported on the owner's thread as status codes while it runs,
// then the received answer and a result (0 for success, otherwise the
// network error's code and its description).

#include <QByteArray>
#include <QObject>
#include <QString>

#include "update/update_request.h"

class QNetworkAccessManager;

namespace update {

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    // An answer larger than this is no update information; it is refused.
    static constexpr qint64 max_answer_size = 1 << 20;

    explicit UpdateDownload(QObject* parent = nullptr);

    // Milliseconds the caller waits for an answer before it gives up on it.
    int time_out() const { return time_out_; }
    void set_time_out(int milliseconds) { time_out_ = milliseconds; }

    // Starts a request; one that still runs goes on beside it.
    void start(const QString& address);

signals:
    void progress(int status_code, qint64 progress, qint64 progress_max);
    void data(const QByteArray& answer);
    void complete(int result, const QString& description);

private:
    QNetworkAccessManager* manager_;
    int time_out_ = default_time_out_ms;
};

}  // namespace update
