// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plugininterfaces/HttpTransport.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// HttpTransport over QNetworkAccessManager, made at the first request.
class NetworkTransport : public QObject, public HttpTransport {
    Q_OBJECT
public:
    NetworkTransport();
    ~NetworkTransport() override;

    void get(const QUrl &url, const Limits &limits, Callbacks callbacks) override;
    void cancel() override;

private:
    void finished();
    void tooLarge();
    void failWith(int code); // drops the transfer and reports code
    QNetworkReply *takeReply();
    Callbacks takeCallbacks();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    Limits m_limits{};
    Callbacks m_callbacks;
    QByteArray m_body; // what came of the body so far
    int m_redirects = 0;
    QTimer m_deadline;
};
