#include "platform/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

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
    connect(&m_deadline, &QTimer::timeout, this, [this] { failWith(m_id, QNetworkReply::TimeoutError); });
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
    // No cookie stored or sent: nothing of one check is carried to the next.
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
    m_body.clear();
    // Read as it comes, so that the limit is seen however Qt cuts the body into pieces.
    connect(reply, &QNetworkReply::readyRead, this, [this, id, url, reply] {
        m_body += reply->read(BodyLimit + 1 - m_body.size());
        if (m_body.size() > BodyLimit)
            tooLarge(id, url);
    });
    // Counted here too: Qt follows one redirect more than the number it is given.
    m_redirects = 0;
    connect(reply, &QNetworkReply::redirected, this, [this, id] {
        if (++m_redirects > MaxRedirects)
            failWith(id, QNetworkReply::TooManyRedirectsError);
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
    m_body.clear();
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
        m_body += reply->read(BodyLimit + 1 - m_body.size());
        const QByteArray body = std::exchange(m_body, QByteArray());
        finishWithPage(id, url, status, body);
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
    m_body.clear();
    reply->abort();
    reply->deleteLater();
    // Abandoned unread: the check sees a reply of the wrong form.
    finishWithPage(id, url, status, QByteArray());
}

void QtHttpClient::failWith(quint64 id, int code)
{
    if (id != m_id)
        return;
    m_body.clear();
    if (QNetworkReply *reply = takeReply()) {
        reply->abort();
        reply->deleteLater();
    }
    finishWithError(id, code);
}

} // namespace platform
