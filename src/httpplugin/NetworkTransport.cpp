// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "httpplugin/NetworkTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

// A finished reply is a page when the server answered in HTTP, whatever the status; a reply cut
// short, a refused redirect, a body that does not decompress or a broken protocol is not. Qt
// turns a status of 400 or more into a content or server error: only then is an error a page.
bool isHttpAnswer(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int code = reply.error();
    if (code == QNetworkReply::NoError)
        return true;
    return status.toInt() >= 400
           && ((code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
               || code == QNetworkReply::ProtocolInvalidOperationError // 400 and 416
               || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError));
}

} // namespace

NetworkTransport::NetworkTransport()
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { failWith(QNetworkReply::TimeoutError); });
}

NetworkTransport::~NetworkTransport()
{
    if (QNetworkReply *reply = takeReply())
        delete reply;
}

void NetworkTransport::get(const QUrl &url, const Limits &limits, Callbacks callbacks)
{
    cancel();
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    m_limits = limits;
    m_callbacks = std::move(callbacks);
    const qint64 bodyLimit = limits.bodyLimit;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    // A small compressed body must not unpack into a large one.
    request.setDecompressedSafetyCheckThreshold(bodyLimit);
    // No cookie stored or sent: nothing of one check is carried to the next.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply *reply = m_manager->get(request);
    // Qt stops reading the socket once this much waits unread: a huge body never fills memory.
    reply->setReadBufferSize(bodyLimit + 1);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, bodyLimit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > bodyLimit
            && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isNull())
            tooLarge();
    });
    m_body.clear();
    // Read as it comes, so that the limit is seen however Qt cuts the body into pieces.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, bodyLimit] {
        m_body += reply->read(bodyLimit + 1 - m_body.size());
        if (m_body.size() > bodyLimit)
            tooLarge();
    });
    // Counted here too: Qt follows one redirect more than the number it is given.
    m_redirects = 0;
    connect(reply, &QNetworkReply::redirected, this, [this] {
        if (++m_redirects > m_limits.maxRedirects)
            failWith(QNetworkReply::TooManyRedirectsError);
    });
    connect(reply, &QNetworkReply::finished, this, &NetworkTransport::finished);
    m_deadline.start(limits.timeoutMs);
}

QNetworkReply *NetworkTransport::takeReply()
{
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply)
        disconnect(reply, nullptr, this, nullptr);
    return reply;
}

HttpTransport::Callbacks NetworkTransport::takeCallbacks() { return std::exchange(m_callbacks, Callbacks()); }

void NetworkTransport::cancel()
{
    m_body.clear();
    m_callbacks = Callbacks();
    if (QNetworkReply *reply = takeReply()) {
        reply->abort();
        reply->deleteLater();
    }
}

void NetworkTransport::finished()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    reply->deleteLater();
    const Callbacks callbacks = takeCallbacks();
    if (isHttpAnswer(*reply)) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_body += reply->read(m_limits.bodyLimit + 1 - m_body.size());
        const QByteArray body = std::exchange(m_body, QByteArray());
        if (callbacks.page)
            callbacks.page(status, body.size() > m_limits.bodyLimit ? QByteArray() : body);
    } else {
        const int code = reply->error();
        if (callbacks.error)
            callbacks.error(code == QNetworkReply::NoError ? int(QNetworkReply::ProtocolFailure) : code);
    }
}

void NetworkTransport::tooLarge()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_body.clear();
    reply->abort();
    reply->deleteLater();
    // Abandoned unread: the check sees a reply of the wrong form.
    const Callbacks callbacks = takeCallbacks();
    if (callbacks.page)
        callbacks.page(status, QByteArray());
}

void NetworkTransport::failWith(int code)
{
    m_body.clear();
    if (QNetworkReply *reply = takeReply()) {
        reply->abort();
        reply->deleteLater();
    }
    const Callbacks callbacks = takeCallbacks();
    if (callbacks.error)
        callbacks.error(code);
}
