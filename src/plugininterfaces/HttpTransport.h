// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QUrl>
#include <QtPlugin>

#include <functional>

// One HTTP transfer at a time, as the version check needs it. QtNetwork lives only in the HTTP
// plugin, so that a run that never checks never loads it.
class HttpTransport {
public:
    struct Limits {
        int timeoutMs;    // the whole transfer, not only silence
        qint64 bodyLimit; // a larger body is dropped unread
        int maxRedirects; // and never from https to http
    };
    // Exactly one is called, on the event loop, unless cancel() comes first.
    struct Callbacks {
        // An HTTP reply, whatever its status; the body is empty when it was over the limit.
        std::function<void(int status, const QByteArray &body)> page;
        // No complete HTTP reply: code is QNetworkReply::NetworkError.
        std::function<void(int code)> error;
    };

    virtual ~HttpTransport() = default;
    // One GET of url; a transfer still pending is dropped first.
    virtual void get(const QUrl &url, const Limits &limits, Callbacks callbacks) = 0;
    // Drops the pending transfer, which then reports nothing.
    virtual void cancel() = 0;
};

// What the plugin's instance offers: transports that the caller owns.
class HttpTransportFactory {
public:
    virtual ~HttpTransportFactory() = default;
    virtual HttpTransport *createTransport() = 0;
};

#define HttpTransportFactory_iid "org.veilometer.HttpTransportFactory/1.0"
Q_DECLARE_INTERFACE(HttpTransportFactory, HttpTransportFactory_iid)
