// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

namespace platform {

// Fetches one page at a time over HTTP and reports on the event loop. A new request replaces a
// pending one, which then reports nothing: one answer per request, never two at once.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // Limits of a transfer, so that no server can hold the program or fill its memory.
    static constexpr int TransferTimeoutMs = 15000; // the whole transfer, not only silence
    static constexpr qint64 BodyLimit = 256 * 1024; // a larger body is dropped unread
    static constexpr int MaxRedirects = 5;          // and never from https to http

    using QObject::QObject;

    // One GET of url.
    void get(const QUrl &url);
    bool pending() const { return m_pending; }

signals:
    // An HTTP reply, whatever its status; url is the one requested. A body over BodyLimit comes
    // empty.
    void pageReceived(const QUrl &url, int status, const QByteArray &content);
    // No complete HTTP reply: code is Qt's QNetworkReply::NetworkError.
    void error(int code);

protected:
    virtual void start(quint64 id, const QUrl &url) = 0;
    // Drops the transfer of request id; it must not report.
    virtual void cancel(quint64 id) = 0;
    // How a transfer reports; what a replaced request reports is ignored.
    void finishWithPage(quint64 id, const QUrl &url, int status, const QByteArray &content);
    void finishWithError(quint64 id, int code);

private:
    quint64 m_current = 0;
    bool m_pending = false;
};

} // namespace platform
