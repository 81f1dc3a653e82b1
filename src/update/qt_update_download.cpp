/*
 * Runs one HTTP GET through a network manager owned by this object and turns the reply's signals
 * into this object's progress, data and complete signals. start sends the update service's content
 * type and user agent, keeps the request away from the network cache, emits finding_resource, and
 * then connects each reply signal to a status code. A reply whose received size passes
 * max_answer_size is marked and aborted, and its finished handler reports the size instead of the
 * abort's own error. Each start makes a reply of its own, so two running starts can both report
 * through the same signals.
 */
#include "update/qt_update_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace update {
namespace {

// Copies exactly text.size() bytes, so the view does not need to end in a null character.
QByteArray bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The manager is a child of this object, so Qt deletes it along with the object.
UpdateDownload::UpdateDownload(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

void UpdateDownload::start(const QString& address) {
    QNetworkRequest request{QUrl(address)};
    request.setRawHeader("Content-Type", bytes(content_type));
    request.setRawHeader("User-Agent", bytes(user_agent));
    // Always the newest answer, and nothing kept of it.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    emit progress(finding_resource, 0, 0);
    QNetworkReply* reply = manager_->get(request);
    // Each lambda has this object as its context, so the connection ends when either the reply or
    // this object is destroyed.
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { emit progress(connecting, 0, 0); });
    connect(reply, &QNetworkReply::requestSent, this, [this] { emit progress(sending_request, 0, 0); });
    connect(reply, &QNetworkReply::redirected, this, [this] { emit progress(redirecting, 0, 0); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { emit progress(beginning_download, 0, 0); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // Checks the bytes received so far, so the download stops as soon as it passes 1 MiB, even
        // when no length was announced.
        if (received > max_answer_size) {
            // abort makes the reply finish with OperationCanceledError; this flag lets the
            // finished handler tell this abort apart from any other cancellation.
            reply->setProperty("too_large", true);
            reply->abort();
            return;
        }
        // Qt reports total as -1 when the length is unknown; the clamp turns that into 0, so 4096
        // of -1 is sent as 4096 of 0.
        emit progress(downloading, received, std::max<qint64>(total, 0));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // deleteLater only deletes the reply once control returns to the event loop, so it can
        // still be read below.
        reply->deleteLater();
        if (reply->property("too_large").toBool()) {
            emit complete(QNetworkReply::UnknownContentError, QStringLiteral("The answer is too large"));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            emit complete(reply->error(), reply->errorString());
            return;
        }
        // The whole body is read at once, and progress then reports it as both value and maximum,
        // e.g. 512 of 512.
        const QByteArray answer = reply->readAll();
        emit progress(ending_download, answer.size(), answer.size());
        emit data(answer);
        emit complete(0, QString());
    });
}

}  // namespace update
