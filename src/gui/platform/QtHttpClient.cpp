#include "platform/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

namespace {

// A finished reply is a page when the server answered in HTTP, whatever the status; a reply cut
// short, a refused redirect or a broken protocol is not.
bool isHttpAnswer(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int code = reply.error();
    return code == QNetworkReply::NoError
        || (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

} // namespace

QtHttpClient::QtHttpClient(QObject *parent) : HttpClient(parent)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(TransferTimeoutMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] { timedOut(m_id); });
}

QtHttpClient::~QtHttpClient()
{
    if (QNetworkReply *reply = takeReply())
        delete reply;
}

void QtHttpClient::start(quint64 id, const QUrl &url)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // A small compressed body must not unpack into a large one.
    request.setDecompressedSafetyCheckThreshold(BodyLimit);
    // Nothing kept from one check to the next.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply *reply = m_manager->get(request);
    // Qt stops reading the socket once this much waits unread: a huge body never fills memory.
    reply->setReadBufferSize(BodyLimit + 1);
    m_reply = reply;
    m_id = id;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, id, url, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > BodyLimit && reply->attribute(
                QNetworkRequest::RedirectionTargetAttribute).isNull())
            tooLarge(id, url);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, id, url, reply] {
        if (reply->bytesAvailable() > BodyLimit)
            tooLarge(id, url);
    });
    connect(reply, &QNetworkReply::finished, this, [this, id, url] { finished(id, url); });
    m_deadline.start();
}

QNetworkReply *QtHttpClient::takeReply()
{
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply)
        disconnect(reply, nullptr, this, nullptr);
    return reply;
}

void QtHttpClient::cancel(quint64 id)
{
    if (id != m_id)
        return;
    if (QNetworkReply *reply = takeReply()) {
        reply->abort();
        reply->deleteLater();
    }
}

void QtHttpClient::finished(quint64 id, const QUrl &url)
{
    if (id != m_id)
        return;
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    reply->deleteLater();
    if (isHttpAnswer(*reply)) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        finishWithPage(id, url, status, reply->read(BodyLimit + 1));
    } else {
        const int code = reply->error();
        finishWithError(id, code == QNetworkReply::NoError ? int(QNetworkReply::ProtocolFailure) : code);
    }
}

void QtHttpClient::tooLarge(quint64 id, const QUrl &url)
{
    if (id != m_id)
        return;
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->abort();
    reply->deleteLater();
    // Abandoned unread: the check sees a reply of the wrong form.
    finishWithPage(id, url, status, QByteArray());
}

void QtHttpClient::timedOut(quint64 id)
{
    if (QNetworkReply *reply = takeReply()) {
        reply->abort();
        reply->deleteLater();
    }
    finishWithError(id, QNetworkReply::TimeoutError);
}

} // namespace platform
